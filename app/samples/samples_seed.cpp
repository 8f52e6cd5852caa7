#include "app/samples/samples_seed.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/prefab.h"
#include "sdk/models/login_info.h"

namespace app {
namespace {

// Only an exact match is renamed: for device id "abc", "sample-player" becomes "user-abc", while
// "sample-player-2" stays. CoreService::HandleLogin builds its user ids in the same form, so the
// two must change together.
constexpr const char* kSamplePlayer = "sample-player";

// The stand-in's user id of this device: "user-" and the device id the SDK logs in with.
std::string SampleUserId() { return "user-" + qev::LoginInfo::GetDeviceId(); }

// The seed with every key and text "sample-player" replaced by `userId`.
nlohmann::json SeedFor(const nlohmann::json& seed, const std::string& userId) {
  if (seed.is_string()) return seed.get<std::string>() == kSamplePlayer ? nlohmann::json(userId) : seed;
  if (seed.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : seed) out.push_back(SeedFor(item, userId));
    return out;
  }
  // Numbers, booleans and null pass through unchanged.
  if (!seed.is_object()) return seed;
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : seed.items()) out[key == kSamplePlayer ? userId : key] = SeedFor(value, userId);
  return out;
}

}  // namespace

bool SeedSamplesBackend(backend::StandInBackend& standIn, std::string& error) {
  const auto file = engine::AssetFiles::root() / "samples/backend_seed.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot read the sample backend data " + file.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a syntax error yields a discarded value, which must be tested
  // before use.
  const nlohmann::json seed = nlohmann::json::parse(text.str(), nullptr, false);
  if (seed.is_discarded()) {
    error = "the sample backend data " + file.string() + " is not JSON";
    return false;
  }
  if (standIn.SeedFromJson(SeedFor(seed, SampleUserId()), &error)) return true;
  error = "the sample backend data " + file.string() + ": " + error;
  return false;
}

}  // namespace app
