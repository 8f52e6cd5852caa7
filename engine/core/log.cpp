/*
 * Filters lines by level, then passes them to the installed sink or to stderr, one at a time under
 * a single mutex. LogCapture installs itself as the sink and stores copies under its own mutex, so
 * its queries can run while other threads log.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {

std::mutex& SinkMutex() {
  static std::mutex m;
  return m;
}
Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}
std::atomic<int> g_minimum{0};

void DefaultSink(LogLevel level, std::string_view text) {
  static const char* const kTags[] = {"I", "W", "E"};
  // The length is passed because a string_view need not end in a null.
  std::fprintf(stderr, "[%s] %.*s\n", kTags[static_cast<int>(level)], static_cast<int>(text.size()), text.data());
}

}  // namespace

void Debug::Write(LogLevel level, std::string_view text) {
  if (static_cast<int>(level) < g_minimum.load(std::memory_order_relaxed)) return;
  // Held while the sink runs, so a sink must not log or replace the sink itself: this mutex is not
  // recursive.
  std::lock_guard lock(SinkMutex());
  if (CurrentSink()) {
    CurrentSink()(level, text);
  } else {
    DefaultSink(level, text);
  }
}

Debug::Sink Debug::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink old = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return old;
}

void Debug::SetMinimumLevel(LogLevel level) { g_minimum.store(static_cast<int>(level)); }

LogCapture::LogCapture() {
  previous_ = Debug::SetSink([this](LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
  });
}

// Waits for any write in progress, so no sink call touches this object afterwards. Nested captures
// must end in reverse order, or an ended one is put back.
LogCapture::~LogCapture() { Debug::SetSink(std::move(previous_)); }

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  for (const auto& line : lines_) {
    if (line.level == level && line.text.find(text) != std::string::npos) return true;
  }
  return false;
}

size_t LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& line : lines_) {
    // Counts lines, not occurrences; an empty text matches every line.
    if (line.text.find(text) != std::string::npos) ++n;
  }
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
