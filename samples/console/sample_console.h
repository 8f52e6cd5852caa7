#pragma once
// The samples' console: every line a sample writes goes to the engine's console and to an in-memory
// history of the current scene, which SampleConsoleView shows on screen so a developer reads it in
// the window. The history goes with the scene that showed it.

#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"

namespace samples {

class SampleConsole {
 public:
  static constexpr std::size_t kHistory = 500;

  static void Log(std::string_view text) { Write(engine::LogLevel::Info, text); }
  static void LogWarning(std::string_view text) { Write(engine::LogLevel::Warning, text); }
  static void LogError(std::string_view text) { Write(engine::LogLevel::Error, text); }
  // An exception entry: the exception's type-free message at error level.
  static void LogException(const std::exception& e) { Write(engine::LogLevel::Error, std::string("Exception: ") + e.what()); }
  static void Write(engine::LogLevel level, std::string_view text);

  // The latest lines, oldest first, and a number that grows with every change.
  static std::vector<engine::LogLine> Lines();
  static std::uint64_t revision();
  static void Clear();

 private:
  static std::mutex mutex_;
  static std::vector<engine::LogLine> lines_;
  static std::uint64_t revision_;
};

// Shows the samples' console in a text: lines wrapped to `maxColumns` characters a row (at a space
// where there is one), the newest `maxLines` rows in sight. The wheel and a drag over the object
// scroll back through the history and forth again; while scrolled back the view stays put as lines
// come in, and its last row says how many rows lie below. The console is cleared when the view goes
// with its scene, so every scene opens on an empty one.
class SampleConsoleView : public engine::Component,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler,
                          public engine::IScrollHandler {
 public:
  engine::Handle<engine::Text> text;
  int maxLines = 12;
  int maxColumns = 60;
  // Rows one wheel notch scrolls.
  int wheelRows = 3;

  // The rows of these lines (a warning starts with "? ", an error with "! ").
  static std::vector<std::string> Rows(const std::vector<engine::LogLine>& lines, int maxColumns);

  // How many rows below the shown ones are out of sight (0: the newest row is shown).
  int scrolledBack() const { return back_; }
  // Towards older rows for rows > 0, towards the newest for rows < 0, within the history.
  void ScrollBy(int rows);

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void OnScroll(engine::PointerEventData& data) override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Refresh();
  void Show();
  int MaxBack() const;
  float RowPixels() const;

  std::vector<std::string> rows_;
  int back_ = 0;
  float dragRows_ = 0;
  std::uint64_t shown_ = 0;
  bool refreshed_ = false;
};

}  // namespace samples
