#pragma once
// The SDK samples as a program of the runner: their identity, their own data folder (the samples
// delete preferences, so they never share the game's), their scenes and the stand-in backend's
// sample data.

#include "app/runner/app_run.h"

namespace app {

inline constexpr const char* kSamplesHub = "MainSampleScene";

AppProfile SamplesProfile();

}  // namespace app
