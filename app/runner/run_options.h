#pragma once
// The command line shared by the game and the SDK samples.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace app {

struct RunOptions {
  bool headless = false;
  std::optional<int> frames;               // quit after this many frames
  std::filesystem::path input;             // a JSON input script
  std::filesystem::path screenshot;        // a PNG written at the end, or at screenshotAt
  std::optional<int> screenshotAt;
  std::filesystem::path data;              // the persistent data folder
  std::string scene;
  std::optional<std::string> backend;      // the SDK's backend; none: the embedded stand-in
  bool help = false;
};

// The options of `args` (without the program name); nothing, with `error` set, when they are bad.
std::optional<RunOptions> ParseRunOptions(std::span<const std::string> args, std::string defaultScene, std::string& error);
std::string RunUsage(const std::string& program, const std::string& defaultScene);

}  // namespace app
