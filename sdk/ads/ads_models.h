#pragma once
// Wire records of the ads API: a campaign and its creatives, and the interaction report.
// The ads configuration is QEVAds::AdsConfig (sdk/ads/qev_ads.h).

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/base/serializable_object.h"

namespace qev {

// One creative of a campaign: the slot it fills, where to fetch it, its file name and its link.
class AdsItem : public SerializableObject<AdsItem> {
 public:
  std::int32_t type = 0;
  std::string url;
  std::string name;
  std::string installLink;

  // Whether this creative's file is in the creative folder (the app's, or the one given).
  bool IsAdsAvaiable() const;
  bool IsAdsAvaiable(const std::string& adsFolder) const;

  ENGINE_JSON_FIELDS(type, url, name, installLink)
};

class Campaign : public SerializableObject<Campaign> {
 public:
  std::string id;
  std::vector<AdsItem> ads;

  ENGINE_JSON_FIELDS(id, ads)
};

class ActionAdsData : public SerializableObject<ActionAdsData> {
 public:
  enum class AdsActionType : std::int32_t { Show = 1, Click = 2 };

  ActionAdsData() = default;
  ActionAdsData(std::string campIdValue, AdsActionType actValue, std::int32_t typeValue)
      : campId(std::move(campIdValue)), act(static_cast<std::int32_t>(actValue)), type(typeValue) {}

  std::string campId;
  std::int32_t act = 0;
  std::int32_t type = 0;

  ENGINE_JSON_FIELDS(campId, act, type)
};

}  // namespace qev
