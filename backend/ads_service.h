#pragma once
// The backend's in-house ads endpoints: the ads configuration, a campaign per slot kind, the show
// and click reports, which side goes first, and the creative files themselves (the sample
// creatives of backend/creatives, or files a test puts in).

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core_service.h"
#include "backend/standin_server.h"

namespace backend {

struct AdInteraction {
  std::string campId;
  std::int32_t act = 0;
  std::int32_t type = 0;
};

class AdsService {
 public:
  static constexpr const char* kConfigPath = "/api/ads/config";
  static constexpr const char* kLoadPath = "/api/ads/load";
  static constexpr const char* kInteractPath = "/api/ads/interact";
  static constexpr const char* kAdSourcePath = "/api/ads/getAdSource";
  static constexpr const char* kCreativePrefix = "/creatives/";

  AdsService(StandInServer& server, const CoreService& core);

  // {"fileLimitCount": 60, "enableFirstRequestAds": true} until set.
  void SetConfig(nlohmann::ordered_json config);
  // The campaign answered for a slot kind. Until set: a sample campaign of one creative for the
  // icon, full-screen and video kinds, none (an empty body) for the others.
  void SetCampaign(int type, std::optional<nlohmann::ordered_json> campaign);
  nlohmann::ordered_json SampleCampaign(int type) const;
  // The ad-source answer's body for a slot kind ("0", in-house first, until set).
  void SetAdSource(int type, std::string body);
  // A creative file served under /creatives/<name> (in place of the sample file of that name).
  void PutCreative(const std::string& name, std::string bytes);
  // "<server>/creatives/<name>".
  std::string CreativeUrl(const std::string& name) const;
  // The folder the sample creatives are read from.
  static std::string SampleFolder();

  std::vector<AdInteraction> Interactions() const;
  std::vector<int> LoadedTypes() const;

 private:
  Reply HandleConfig(const Call& call);
  Reply HandleLoad(const Call& call);
  Reply HandleInteract(const Call& call);
  Reply HandleAdSource(const Call& call);
  Reply HandleCreative(const Call& call);
  bool Authorized(const Call& call) const;

  StandInServer& server_;
  const CoreService& core_;
  mutable std::mutex mutex_;
  nlohmann::ordered_json config_;
  std::map<int, std::optional<nlohmann::ordered_json>> campaigns_;
  std::map<int, std::string> adSources_;
  std::map<std::string, std::string> creatives_;
  std::vector<AdInteraction> interactions_;
  std::vector<int> loadedTypes_;
};

}  // namespace backend
