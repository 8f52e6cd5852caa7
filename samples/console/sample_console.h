#pragma once
// The samples' console: every line a sample writes goes to the engine's console and to a short
// in-memory history, which SampleConsoleView shows on screen so a developer reads it in the window.

#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"

namespace samples {

class SampleConsole {
 public:
  static constexpr std::size_t kHistory = 200;

  static void Log(std::string_view text) { Write(engine::LogLevel::Info, text); }
  static void LogWarning(std::string_view text) { Write(engine::LogLevel::Warning, text); }
  static void LogError(std::string_view text) { Write(engine::LogLevel::Error, text); }
  // An exception entry: the exception's type-free message at error level.
  static void LogException(const std::exception& e) { Write(engine::LogLevel::Error, std::string("Exception: ") + e.what()); }
  static void Write(engine::LogLevel level, std::string_view text);

  // The latest lines, oldest first, and a number that grows with every line written.
  static std::vector<engine::LogLine> Lines();
  static std::uint64_t revision();
  static void Clear();

 private:
  static std::mutex mutex_;
  static std::vector<engine::LogLine> lines_;
  static std::uint64_t revision_;
};

// Shows the last lines of the samples' console in a text, cut to `maxColumns` characters a row and
// `maxLines` rows so that it stays inside its box.
class SampleConsoleView : public engine::Component {
 public:
  engine::Handle<engine::Text> text;
  int maxLines = 12;
  int maxColumns = 60;

  // The rows shown for these lines.
  static std::vector<std::string> Rows(const std::vector<engine::LogLine>& lines, int maxLines, int maxColumns);

  void Start() override;
  void LateUpdate() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Refresh();
  std::uint64_t shown_ = 0;
  bool refreshed_ = false;
};

}  // namespace samples
