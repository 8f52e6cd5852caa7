/*
 * Turns command-line arguments into RunOptions, or into one error message for the first problem
 * found. ParseRunOptions looks each name up in a table and uses its position to choose between
 * flag, number and text; rules that involve several options are checked after the loop, so their
 * order on the line does not matter.
 */
#include "app/runner/run_options.h"

#include <charconv>
#include <utility>

namespace app {
namespace {

// Upper limit for frame numbers, also quoted in the error message; it fits a 32-bit int.
constexpr int kMaxFrames = 100000000;

// The whole text must be digits: "12x" stops at the x, leaving ptr short of the end. "0" fails the
// range, and a number too big for int sets ec.
std::optional<int> WholeNumber(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || value < 1 || value > kMaxFrames) return std::nullopt;
  return value;
}

}  // namespace

std::string RunUsage(const std::string& program, const std::string& defaultScene) {
  return "usage: " + program +
         " [options]\n"
         "  --headless          no window: draw offscreen, no sound (needs --frames or --input)\n"
         "  --frames N          quit after N frames\n"
         "  --input FILE        play a JSON script of strokes, taps, keys, text and network loss\n"
         "  --screenshot FILE   write the picture as PNG at the end\n"
         "  --screenshot-at N   ... at frame N instead\n"
         "  --data DIR          the folder for saved games and settings\n"
         "  --scene NAME        the scene to start (default " + defaultScene + ")\n"
         "  --backend URL       the SDK's backend (https, or http on loopback); without it a stand-in\n"
         "                      backend runs inside the program on a free loopback port\n"
         "  --help              this text\n";
}

std::optional<RunOptions> ParseRunOptions(std::span<const std::string> args, std::string defaultScene, std::string& error) {
  RunOptions o;
  o.scene = std::move(defaultScene);
  // Must match the length of kNames. The positions in that table are also used as numbers by the
  // flag test and the switch below.
  constexpr int kCount = 9;
  bool seen[kCount] = {};
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    bool inlineValue = false;
    // Splits at the first '=', so "--data=a=b" gives the name "--data" and the value "a=b".
    if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
      inlineValue = true;
    }
    static const char* const kNames[] = {"--headless", "--frames", "--input", "--screenshot", "--screenshot-at", "--data", "--scene", "--help", "--backend"};
    int index = -1;
    for (int k = 0; k < kCount; ++k) {
      if (name == kNames[k]) index = k;
    }
    if (index < 0) {
      error = name.rfind("-", 0) == 0 ? "unknown option " + name : "unexpected argument \"" + name + "\"";
      return std::nullopt;
    }
    if (seen[index]) {
      error = name + " is given twice";
      return std::nullopt;
    }
    seen[index] = true;
    // Positions 0 and 7 are --headless and --help, the two options without a value.
    const bool flag = index == 0 || index == 7;
    if (flag) {
      if (inlineValue) {
        error = name + " takes no value";
        return std::nullopt;
      }
      if (index == 0) o.headless = true;
      else o.help = true;
      continue;
    }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return std::nullopt;
      }
      // Takes the next argument as it stands, even one that begins with dashes, and moves past it.
      value = args[++i];
    }
    // Catches "--data=" as well as an empty argument after the name.
    if (value.empty()) {
      error = name + " needs a value";
      return std::nullopt;
    }
    switch (index) {
      case 1:
      case 4: {
        auto n = WholeNumber(value);
        if (!n) {
          error = name + " must be a whole number from 1 to " + std::to_string(kMaxFrames) + ", not \"" + value + "\"";
          return std::nullopt;
        }
        (index == 1 ? o.frames : o.screenshotAt) = n;
        break;
      }
      case 2: o.input = value; break;
      case 3: o.screenshot = value; break;
      case 5: o.data = value; break;
      case 8: o.backend = value; break;
      default: o.scene = value; break;
    }
  }
  // Help skips the combined checks, so "--headless --help" works, but an unknown option is still
  // refused above.
  if (o.help) return o;
  if (o.screenshotAt && o.screenshot.empty()) {
    error = "--screenshot-at needs --screenshot FILE";
    return std::nullopt;
  }
  // Equal numbers pass: with --frames 10, frame 10 still runs and can be saved.
  if (o.screenshotAt && o.frames && *o.screenshotAt > *o.frames) {
    error = "--screenshot-at " + std::to_string(*o.screenshotAt) + " comes after the last frame (" + std::to_string(*o.frames) + ")";
    return std::nullopt;
  }
  // Without a window to close, a run needs a frame count or the end of a script to stop it.
  if (o.headless && !o.frames && o.input.empty()) {
    error = "--headless needs --frames N or --input FILE to know when to stop";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
