#pragma once
// The game executable's command line.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace app {

struct GameOptions {
  bool headless = false;
  std::optional<int> frames;               // quit after this many frames
  std::filesystem::path input;             // a JSON input script
  std::filesystem::path screenshot;        // a PNG written at the end, or at screenshotAt
  std::optional<int> screenshotAt;
  std::filesystem::path data;              // the persistent data folder
  std::string scene = "Game";
  bool help = false;
};

// The options of `args` (without the program name); nothing, with `error` set, when they are bad.
std::optional<GameOptions> ParseGameOptions(std::span<const std::string> args, std::string& error);
std::string GameUsage(const std::string& program);

}  // namespace app
