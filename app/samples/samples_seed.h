#pragma once
// The stand-in backend's sample data for the SDK samples. The seed file names the samples' own user
// "sample-player"; seeding renames it to the id the stand-in gives this device's login, so that the
// sample user ranks where the seed places it (a finished event whose reward it can claim once).

#include <string>

#include "backend/standin_backend.h"

namespace app {

// Seeds the stand-in with assets/samples/backend_seed.json for this device's user.
bool SeedSamplesBackend(backend::StandInBackend& standIn, std::string& error);

}  // namespace app
