/*
 * Puts all services on one server and seeds them from a JSON document, given directly or read from
 * a file.
 */
#include "backend/standin_backend.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace backend {

StandInBackend::StandInBackend()
    : core_(server_), users_(server_, core_), apps_(server_, core_), sessions_(server_, core_), ads_(server_, core_),
      game_(server_, core_) {}

// The services are destroyed before server_, so its threads must end first or a handler could use
// a dead service.
StandInBackend::~StandInBackend() { server_.Stop(); }

bool StandInBackend::SeedFromJson(const nlohmann::json& seed, std::string* error) {
  // Codes wait here until the game seed is accepted, so a failure in either part leaves both
  // unchanged.
  std::vector<GiftCode> codes;
  if (seed.is_object() && seed.contains("giftCodes")) {
    std::string why;
    if (!AppService::ParseGiftCodes(seed["giftCodes"], &codes, &why)) {
      if (error) *error = "bad seed: " + why;
      return false;
    }
  }
  if (!game_.SeedFromJson(seed, error)) return false;
  apps_.SeedGiftCodes(codes);
  return true;
}

bool StandInBackend::SeedFromFile(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot read " + path;
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With false, bad JSON gives a discarded value instead of an exception.
  const nlohmann::json seed = nlohmann::json::parse(text.str(), nullptr, false);
  if (seed.is_discarded()) {
    if (error) *error = path + " is not JSON";
    return false;
  }
  return SeedFromJson(seed, error);
}

}  // namespace backend
