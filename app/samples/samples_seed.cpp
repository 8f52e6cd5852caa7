#include "app/samples/samples_seed.h"

#include <fstream>
#include <sstream>

#include "engine/core/prefab.h"
#include "sdk/models/login_info.h"

namespace app {

std::string SampleUserId() { return "user-" + qev::LoginInfo::GetDeviceId(); }

nlohmann::json SampleSeedFor(const nlohmann::json& seed, const std::string& userId) {
  if (seed.is_string()) return seed.get<std::string>() == kSamplePlayer ? nlohmann::json(userId) : seed;
  if (seed.is_array()) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : seed) out.push_back(SampleSeedFor(item, userId));
    return out;
  }
  if (!seed.is_object()) return seed;
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : seed.items()) out[key == kSamplePlayer ? userId : key] = SampleSeedFor(value, userId);
  return out;
}

bool SeedSamplesBackend(backend::StandInBackend& standIn, std::string& error) {
  const auto file = engine::AssetFiles::root() / "samples/backend_seed.json";
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json seed = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || seed.is_discarded()) {
    error = "the sample backend data " + file.string() + " cannot be read as JSON";
    return false;
  }
  if (standIn.SeedFromJson(SampleSeedFor(seed, SampleUserId()), &error)) return true;
  error = "the sample backend data " + file.string() + ": " + error;
  return false;
}

}  // namespace app
