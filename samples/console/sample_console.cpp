#include "samples/console/sample_console.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/registry.h"

namespace samples {

std::mutex SampleConsole::mutex_;
std::vector<engine::LogLine> SampleConsole::lines_;
std::uint64_t SampleConsole::revision_ = 0;

void SampleConsole::Write(engine::LogLevel level, std::string_view text) {
  engine::Debug::Write(level, text);
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
  if (lines_.size() > kHistory) lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(lines_.size() - kHistory));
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

std::vector<std::string> SampleConsoleView::Rows(const std::vector<engine::LogLine>& lines, int maxLines, int maxColumns) {
  const std::size_t columns = static_cast<std::size_t>(std::max(maxColumns, 8));
  std::vector<std::string> rows;
  for (const auto& line : lines) {
    const char* mark = line.level == engine::LogLevel::Error ? "! " : line.level == engine::LogLevel::Warning ? "? " : "";
    std::string text = mark + line.text;
    // One row per console line break, each cut into pieces of at most `columns` characters (never
    // inside a UTF-8 sequence).
    std::size_t start = 0;
    while (start <= text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string_view paragraph(text.data() + start, end - start);
      do {
        std::size_t take = std::min(columns, paragraph.size());
        while (take < paragraph.size() && take > 0 && (static_cast<unsigned char>(paragraph[take]) & 0xC0) == 0x80) --take;
        if (take == 0) take = std::min(columns, paragraph.size());
        rows.emplace_back(paragraph.substr(0, take));
        paragraph.remove_prefix(take);
      } while (!paragraph.empty());
      start = end + 1;
    }
  }
  const std::size_t keep = static_cast<std::size_t>(std::max(maxLines, 1));
  if (rows.size() > keep) rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(keep));
  return rows;
}

void SampleConsoleView::Start() { Refresh(); }

void SampleConsoleView::LateUpdate() {
  if (!refreshed_ || shown_ != SampleConsole::revision()) Refresh();
}

void SampleConsoleView::Refresh() {
  engine::Text* label = text.get();
  if (!label) return;
  shown_ = SampleConsole::revision();
  refreshed_ = true;
  std::string out;
  for (const auto& row : Rows(SampleConsole::Lines(), maxLines, maxColumns)) out += (out.empty() ? "" : "\n") + row;
  label->SetText(std::move(out));
}

void SampleConsoleView::VisitFields(engine::FieldVisitor& v) {
  v("text", text);
  v("maxLines", maxLines);
  v("maxColumns", maxColumns);
}

ENGINE_COMPONENT(SampleConsoleView);

}  // namespace samples
