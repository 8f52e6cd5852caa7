#pragma once
// The stand-in backend's sample data for the SDK samples. The seed file names the samples' own user
// "sample-player"; seeding renames it to the id the stand-in gives this device's login, so that the
// sample user ranks where the seed places it (a finished event whose reward it can claim once).

#include <string>

#include <nlohmann/json.hpp>

#include "backend/standin_backend.h"

namespace app {

inline constexpr const char* kSamplePlayer = "sample-player";

// The stand-in's user id of this device: "user-" and the device id the SDK logs in with.
std::string SampleUserId();
// The seed with every key and text "sample-player" replaced by `userId`.
nlohmann::json SampleSeedFor(const nlohmann::json& seed, const std::string& userId);
// Seeds the stand-in with assets/samples/backend_seed.json for this device's user.
bool SeedSamplesBackend(backend::StandInBackend& standIn, std::string& error);

}  // namespace app
