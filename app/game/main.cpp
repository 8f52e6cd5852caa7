// The game: oneline_game [--headless] [--frames N] [--input FILE] [--screenshot FILE [--screenshot-at N]]
//                        [--data DIR] [--scene NAME]

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/game/game_options.h"
#include "app/game/game_run.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseGameOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "oneline_game: %s\n%s", error.c_str(), app::GameUsage("oneline_game").c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::GameUsage("oneline_game").c_str(), stdout);
    return 0;
  }
  int code = 1;
  try {
    code = app::RunGame(*options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "oneline_game: %s\n", e.what());
  }
  // No SDL_Quit: it unloads the X libraries, whose allocations then read as leaks; the process
  // end releases everything.
  return code;
}
