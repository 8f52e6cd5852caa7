/*
 * Keeps a bounded log history and draws a scrollable window of it into a text label. Writers
 * append to the static lines under mutex_ and raise revision_; the view compares that number with
 * shown_ in LateUpdate and rebuilds its wrapped rows when they differ. Scrolling changes back_,
 * the number of rows hidden below, and Show turns rows_ and back_ into the label's text. Wheel and
 * drag both end in ScrollBy, which keeps back_ within the history.
 */
#include "samples/console/sample_console.h"

#include <algorithm>
#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"

namespace samples {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: in C3 A9 the second byte masks to 0x80, the
// first to 0xC0.
bool ContinuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts one line of text into rows of at most `columns` bytes: at the last space that fits when it
// leaves the row at least half full, else at the last whole character that fits.
void Wrap(std::string_view paragraph, std::size_t columns, std::vector<std::string>& rows) {
  while (paragraph.size() > columns) {
    // The search includes index `columns`, so a space right after a full row counts. With 8
    // columns "hello world" finds index 5, giving "hello" and "world", the space dropped.
    std::size_t cut = paragraph.rfind(' ', columns);
    std::size_t next = cut + 1;
    if (cut == std::string_view::npos || cut < columns / 2) {
      cut = columns;
      while (cut > 0 && ContinuesCharacter(paragraph[cut])) --cut;
      // If the bytes back to the start are all continuation bytes, the row is cut at full width; a
      // cut of 0 would loop forever.
      if (cut == 0) cut = columns;
      next = cut;
    }
    rows.emplace_back(paragraph.substr(0, cut));
    paragraph.remove_prefix(next);
  }
  rows.emplace_back(paragraph);
}

}  // namespace

std::mutex SampleConsole::mutex_;
std::vector<engine::LogLine> SampleConsole::lines_;
std::uint64_t SampleConsole::revision_ = 0;

void SampleConsole::Write(engine::LogLevel level, std::string_view text) {
  // Called before the lock is taken, so mutex_ is not held while the engine writes.
  engine::Debug::Write(level, text);
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
  if (lines_.size() > kHistory) lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(lines_.size() - kHistory));
  // The line count cannot stand in for this number: at 500 lines each new one pushes out the
  // oldest and the count stays put.
  ++revision_;
}

std::vector<engine::LogLine> SampleConsole::Lines() {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::uint64_t SampleConsole::revision() {
  std::lock_guard lock(mutex_);
  return revision_;
}

void SampleConsole::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
  ++revision_;
}

std::vector<std::string> SampleConsoleView::Rows(const std::vector<engine::LogLine>& lines, int maxColumns) {
  // At least 8 columns, so a zero or negative setting still gives Wrap room to advance.
  const std::size_t columns = static_cast<std::size_t>(std::max(maxColumns, 8));
  std::vector<std::string> rows;
  for (const auto& line : lines) {
    const char* mark = line.level == engine::LogLevel::Error ? "! " : line.level == engine::LogLevel::Warning ? "? " : "";
    const std::string text = mark + line.text;
    std::size_t start = 0;
    while (true) {
      const std::size_t end = text.find('\n', start);
      // An empty piece still yields one row, so "a\n" becomes "a" and a blank row. The mark stands
      // on the first row alone.
      Wrap(std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start), columns, rows);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return rows;
}

void SampleConsoleView::Start() { Refresh(); }

void SampleConsoleView::LateUpdate() {
  if (!refreshed_ || shown_ != SampleConsole::revision()) Refresh();
}

// The next scene's console starts empty.
void SampleConsoleView::OnDestroy() { SampleConsole::Clear(); }

void SampleConsoleView::Refresh() {
  // Read before the lines are copied: a line written in between is then shown now and causes one
  // more refresh, whereas the reverse order could miss it.
  shown_ = SampleConsole::revision();
  refreshed_ = true;
  std::vector<std::string> rows = Rows(SampleConsole::Lines(), maxColumns);
  // Scrolled back, the shown rows stay where they are while new ones arrive below.
  if (back_ > 0 && rows.size() > rows_.size()) back_ += static_cast<int>(rows.size() - rows_.size());
  rows_ = std::move(rows);
  Show();
}

int SampleConsoleView::MaxBack() const {
  const int lines = std::max(maxLines, 1);
  const int total = static_cast<int>(rows_.size());
  // Scrolled back, the last row in sight is the note of the rows below.
  return total <= lines ? 0 : total - lines + 1;
}

void SampleConsoleView::ScrollBy(int rows) {
  back_ = std::clamp(back_ + rows, 0, MaxBack());
  Show();
}

void SampleConsoleView::Show() {
  // Clamped again because rows_ may have shrunk since the last scroll, as after a Clear.
  back_ = std::clamp(back_, 0, MaxBack());
  engine::Text* label = text.get();
  if (!label) return;
  const int lines = std::max(maxLines, 1);
  const int end = static_cast<int>(rows_.size()) - back_;
  // With 30 rows, 12 lines and back_ at 5, rows 14 to 24 are shown and the note takes the twelfth
  // line.
  const int begin = std::max(0, end - (back_ > 0 ? lines - 1 : lines));
  std::string out;
  for (int i = begin; i < end; ++i) out += (out.empty() ? "" : "\n") + rows_[static_cast<std::size_t>(i)];
  if (back_ > 0) out += (out.empty() ? "" : "\n") + ("-- " + std::to_string(back_) + " newer rows below --");
  label->SetText(std::move(out));
}

float SampleConsoleView::RowPixels() const {
  const engine::Text* label = text.get();
  if (!label) return 1;
  const engine::Canvas* canvas = label->canvas();
  const float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1;
  // The lower bound of 1 keeps the division in OnDrag away from zero. Font size 20, line spacing 1
  // and scale 2 give 48 pixels.
  return std::max(1.0f, static_cast<float>(label->fontSize()) * 1.2f * label->lineSpacing() * scale);
}

void SampleConsoleView::OnBeginDrag(engine::PointerEventData&) { dragRows_ = 0; }

// Dragging up brings newer rows in from below, dragging down older ones from above.
void SampleConsoleView::OnDrag(engine::PointerEventData& data) {
  dragRows_ += data.delta.y / RowPixels();
  const int whole = static_cast<int>(dragRows_);
  if (whole == 0) return;
  // The fraction is carried to the next event, so slow drags add up: at 48 pixels a row, three
  // moves of 20 make 1.25, which scrolls one row and keeps 0.25.
  dragRows_ -= static_cast<float>(whole);
  ScrollBy(-whole);
}

void SampleConsoleView::OnEndDrag(engine::PointerEventData&) { dragRows_ = 0; }

void SampleConsoleView::OnScroll(engine::PointerEventData& data) {
  // Rounded per event with no carry: at 3 rows a notch, a delta of 0.5 scrolls 2 rows and 0.1
  // none.
  ScrollBy(static_cast<int>(std::lround(data.scrollDelta.y * static_cast<float>(wheelRows))));
}

void SampleConsoleView::VisitFields(engine::FieldVisitor& v) {
  v("text", text);
  v("maxLines", maxLines);
  v("maxColumns", maxColumns);
  v("wheelRows", wheelRows);
}

ENGINE_COMPONENT(SampleConsoleView);

}  // namespace samples
