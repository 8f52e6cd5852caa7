/*
 * Serves the in-house ads endpoints from answers that can be set at run time, and records what
 * clients load and report. The constructor registers the handlers; the setters and handlers then
 * share the maps and lists under mutex_. The configuration, campaign, report and ad-source
 * handlers first check the bearer token with CoreService, while creative files are served without
 * one. Where no campaign or creative was set, the sample files stand in.
 */
#include "backend/ads_service.h"

#include <filesystem>
#include <fstream>

namespace backend {

namespace {

// An absent header, another scheme and a bare "Bearer " all give an empty string, which Authorized
// refuses. The scheme is matched case-sensitively.
std::string BearerToken(const Call& call) {
  const std::string header = call.Header("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  if (header.compare(0, kScheme.size(), kScheme) != 0) return std::string();
  return header.substr(kScheme.size());
}

// The sample creative of each slot kind that has a view.
const char* SampleName(int type) {
  switch (type) {
    case 1: return "icon.png";
    case 4: return "full_portrait.jpg";
    case 5: return "full_landscape.png";
    case 6: return "video_portrait.mp4";
    case 7: return "video_landscape.mp4";
    // A null name means the kind has no sample; SampleCampaign turns it into a JSON null.
    default: return nullptr;
  }
}

std::string ContentTypeOf(const std::string& name) {
  auto endsWith = [&](std::string_view suffix) {
    // The size test must come first: for a name shorter than the suffix the subtraction would wrap
    // around.
    return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  if (endsWith(".png")) return "image/png";
  if (endsWith(".jpg") || endsWith(".jpeg")) return "image/jpeg";
  if (endsWith(".mp4")) return "video/mp4";
  return "application/octet-stream";
}

// Accepts a single file name: "icon.png" passes, while "..", "a/b" and "a\b" do not.
// HandleCreative appends the name to the sample folder's path and relies on this to stay directly
// inside it.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

std::string AdsService::SampleFolder() { return QEV_BACKEND_CREATIVES_DIR; }

AdsService::AdsService(StandInServer& server, const CoreService& core)
    : server_(server), core_(core), config_({{"fileLimitCount", 60}, {"enableFirstRequestAds", true}}) {
  // The handlers capture this, so the service must outlive the server's use of these routes.
  server_.Route("GET", kConfigPath, [this](const Call& call) { return HandleConfig(call); });
  server_.Route("GET", kLoadPath, [this](const Call& call) { return HandleLoad(call); });
  server_.Route("POST", kInteractPath, [this](const Call& call) { return HandleInteract(call); });
  server_.Route("GET", kAdSourcePath, [this](const Call& call) { return HandleAdSource(call); });
  server_.Route("GET", std::string(kCreativePrefix) + "*", [this](const Call& call) { return HandleCreative(call); });
}

void AdsService::SetConfig(nlohmann::ordered_json config) {
  std::lock_guard lock(mutex_);
  config_ = std::move(config);
}

void AdsService::SetCampaign(int type, std::optional<nlohmann::ordered_json> campaign) {
  std::lock_guard lock(mutex_);
  // An empty optional is stored as an entry of its own. It means "answer no campaign", unlike a
  // missing entry, which means "answer the sample".
  campaigns_[type] = std::move(campaign);
}

void AdsService::SetAdSource(int type, std::string body) {
  std::lock_guard lock(mutex_);
  adSources_[type] = std::move(body);
}

void AdsService::PutCreative(const std::string& name, std::string bytes) {
  std::lock_guard lock(mutex_);
  creatives_[name] = std::move(bytes);
}

std::string AdsService::CreativeUrl(const std::string& name) const { return server_.BaseUrl() + kCreativePrefix + name; }

// Takes no lock, because HandleLoad calls it with mutex_ held and a std::mutex cannot be locked
// twice by one thread.
nlohmann::ordered_json AdsService::SampleCampaign(int type) const {
  const char* name = SampleName(type);
  if (!name) return nullptr;
  nlohmann::ordered_json item;
  item["type"] = type;
  item["url"] = CreativeUrl(name);
  item["name"] = name;
  item["installLink"] = "https://play.google.com/store/apps/details?id=com.oneline.sample" + std::to_string(type);
  nlohmann::ordered_json campaign;
  campaign["id"] = "sample-" + std::to_string(type);
  campaign["ads"] = nlohmann::ordered_json::array({item});
  return campaign;
}

std::vector<AdInteraction> AdsService::Interactions() const {
  std::lock_guard lock(mutex_);
  return interactions_;
}

std::vector<int> AdsService::LoadedTypes() const {
  std::lock_guard lock(mutex_);
  return loadedTypes_;
}

bool AdsService::Authorized(const Call& call) const {
  const std::string token = BearerToken(call);
  return !token.empty() && core_.IsValidToken(token);
}

Reply AdsService::HandleConfig(const Call& call) {
  if (!Authorized(call)) return Reply::Error(401, "Unauthorized");
  std::lock_guard lock(mutex_);
  return Reply::Json(200, config_.dump());
}

Reply AdsService::HandleLoad(const Call& call) {
  if (!Authorized(call)) return Reply::Error(401, "Unauthorized");
  int type = 0;
  try {
    // stoi throws for an empty, non-numeric or out-of-range text, but stops at the first non-digit
    // after a number, so "5x" is read as 5.
    type = std::stoi(call.Param("type"));
  } catch (const std::exception&) {
    return Reply::Error(400, "type must be a number");
  }
  std::lock_guard lock(mutex_);
  // Recorded before the lookup, so a load that gets no campaign is listed too.
  loadedTypes_.push_back(type);
  auto it = campaigns_.find(type);
  // For type 4 with no entry the answer is "sample-4"; after SetCampaign(4, std::nullopt) the
  // value is null and the body is empty. Type 2 has no sample and is also empty until a campaign
  // is set.
  const nlohmann::ordered_json campaign = it != campaigns_.end() ? it->second.value_or(nullptr) : SampleCampaign(type);
  if (campaign.is_null()) return Reply::Json(200, "");
  return Reply::Json(200, campaign.dump());
}

Reply AdsService::HandleInteract(const Call& call) {
  if (!Authorized(call)) return Reply::Error(401, "Unauthorized");
  const auto body = nlohmann::json::parse(call.body, nullptr, false);
  // A body that is not JSON parses to a discarded value, which is_object also rejects.
  if (!body.is_object() || !body.contains("campId") || !body.contains("act") || !body.contains("type")) {
    return Reply::Error(400, "expected {campId, act, type}");
  }
  AdInteraction interaction;
  // The keys exist by now, but get still throws when a value has the wrong type, such as a number
  // for campId.
  try {
    interaction.campId = body.at("campId").get<std::string>();
    interaction.act = body.at("act").get<std::int32_t>();
    interaction.type = body.at("type").get<std::int32_t>();
  } catch (const std::exception&) {
    return Reply::Error(400, "expected {campId: text, act: number, type: number}");
  }
  std::lock_guard lock(mutex_);
  interactions_.push_back(std::move(interaction));
  return Reply::Text("1");
}

Reply AdsService::HandleAdSource(const Call& call) {
  if (!Authorized(call)) return Reply::Error(401, "Unauthorized");
  int type = 0;
  try {
    type = std::stoi(call.Param("type"));
  } catch (const std::exception&) {
    // Unlike HandleLoad, an unreadable type is not an error here: it counts as 0 and gets that
    // entry's answer, or "0" without one.
    type = 0;
  }
  std::lock_guard lock(mutex_);
  auto it = adSources_.find(type);
  return Reply::Text(it != adSources_.end() ? it->second : "0");
}

Reply AdsService::HandleCreative(const Call& call) {
  const std::string name = call.path.substr(std::string_view(kCreativePrefix).size());
  {
    // The block limits the lock to the map lookup, so reading a file from disk does not hold up
    // other handlers. A creative that was put in wins over the sample file of the same name.
    std::lock_guard lock(mutex_);
    if (auto it = creatives_.find(name); it != creatives_.end()) return Reply{200, it->second, ContentTypeOf(name)};
  }
  if (!IsPlainName(name)) return Reply::Error(404, "No creative");
  const std::string path = SampleFolder() + "/" + name;
  std::error_code ec;
  // The error_code overload reports a missing file through ec instead of throwing; ec is checked
  // before size is used.
  const auto size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  if (ec || !in) return Reply::Error(404, "No creative " + name);
  std::string bytes(static_cast<size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken ends in a short read, which is answered as an
  // error rather than padded with zeros.
  if (!in) return Reply::Error(500, "Cannot read the creative " + name);
  return Reply{200, std::move(bytes), ContentTypeOf(name)};
}

}  // namespace backend
