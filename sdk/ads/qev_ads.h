#pragma once
// The static API of the in-house ads host: its configuration, the campaign of one ad slot, the
// show / click report and which side of the arbitration goes first. Every call runs as a request
// routine of the SDK client and needs a login; without a client it does nothing at all.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "sdk/ads/ads_models.h"
#include "sdk/ads/qev_ads_type.h"
#include "sdk/base/serializable_object.h"

namespace qev {

class QEVAds {
 public:
  class AdsConfig : public SerializableObject<AdsConfig> {
   public:
    // At this many files the creative folder is emptied.
    std::int32_t fileLimitCount = 60;
    // Missing icon, full-screen and video ads load as soon as the configuration arrives.
    bool enableFirstRequestAds = true;

    ENGINE_JSON_FIELDS(fileLimitCount, enableFirstRequestAds)
  };

  using ErrorCallback = std::function<void(std::int64_t statusCode, const std::string& error)>;

  static std::string GetConfigUrl();
  static std::string LoadAdsUrl();
  static std::string ActionAdUrl();
  static std::string GetAdSourceUrl();

  // Any failure answers the default configuration.
  static void GetConfig(std::function<void(const AdsConfig&)> callBack);
  // The campaign of one slot kind; none when the body was empty or unreadable.
  static void LoadAds(std::int32_t type, std::function<void(const std::optional<Campaign>&)> onComplete,
                      ErrorCallback errorCallback);
  static void ActionAds(ActionAdsData::AdsActionType act, std::int32_t type, const std::string& campId,
                        std::function<void()> onComplete = nullptr, ErrorCallback errorCallback = nullptr);
  // The server's number as it came; OutHouse for any failure or a text that is no number.
  static void GetAdSource(std::int32_t type, std::function<void(AdSourceType)> onComplete);

  // A decimal 32-bit integer with optional white space around it and a leading sign.
  static std::optional<std::int32_t> ParseAdSource(const std::string& text);
};

}  // namespace qev
