// The SDK samples: qev_samples [--headless] [--frames N] [--input FILE] [--screenshot FILE [--screenshot-at N]]
//                              [--data DIR] [--scene NAME] [--backend URL]

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/runner/app_run.h"
#include "app/samples/samples_profile.h"

int main(int argc, char** argv) {
  const app::AppProfile profile = app::SamplesProfile();
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseRunOptions(args, app::kSamplesHub, error);
  if (!options) {
    std::fprintf(stderr, "%s: %s\n%s", profile.program.c_str(), error.c_str(),
                 app::RunUsage(profile.program, app::kSamplesHub).c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::RunUsage(profile.program, app::kSamplesHub).c_str(), stdout);
    return 0;
  }
  int code = 1;
  try {
    code = app::RunApp(profile, *options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", profile.program.c_str(), e.what());
  }
  // No SDL_Quit: it unloads the X libraries, whose allocations then read as leaks.
  return code;
}
