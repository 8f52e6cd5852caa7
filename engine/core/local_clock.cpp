/*
 * Gives local time from one shared state, which holds either a manual time or a flag to read the
 * system clock. Each access goes through State(), and its mutex guards both fields. Set and
 * Advance switch to manual time, which then stands still until one of them is called again.
 */
#include "engine/core/local_clock.h"

#include <ctime>
#include <mutex>

#include "engine/core/engine.h"

namespace engine {
namespace {

struct ClockState {
  std::mutex mutex;
  bool manual = false;
  LocalDateTime now{};
};

ClockState& State() {
  static ClockState state;
  static std::once_flag hooked;
  // Registered once, on first use of the clock; the hook itself runs later and returns to wall
  // time.
  std::call_once(hooked, [] { Engine::AddResetHook([] { LocalClock::UseWallClock(); }); });
  return state;
}

LocalDateTime WallNow() {
  using namespace std::chrono;
  const auto utc = time_point_cast<microseconds>(system_clock::now());
  const std::time_t seconds = system_clock::to_time_t(time_point_cast<system_clock::duration>(utc));
  std::tm local{};
  long offset = 0;
  // The zone's offset in seconds is added to UTC, so two hours east adds 7200. If the conversion
  // fails, the offset stays 0 and the result is UTC.
  if (localtime_r(&seconds, &local)) offset = local.tm_gmtoff;
  return LocalDateTime(utc.time_since_epoch() + std::chrono::seconds(offset));
}

}  // namespace

LocalDateTime LocalClock::Now() {
  ClockState& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.manual) return s.now;
  }
  return WallNow();
}

void LocalClock::Set(LocalDateTime now) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.manual = true;
  s.now = now;
}

void LocalClock::Advance(std::chrono::microseconds by) {
  ClockState& s = State();
  const LocalDateTime wall = WallNow();
  std::lock_guard lock(s.mutex);
  // When already manual, the step adds to the stored time and the wall reading is ignored.
  if (!s.manual) s.now = wall;
  s.manual = true;
  s.now += by;
}

void LocalClock::UseWallClock() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.manual = false;
}

bool LocalClock::usesWallClock() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return !s.manual;
}

LocalDateTime LocalClock::MinValue() { return FromDate(1, 1, 1); }

LocalDateTime LocalClock::FromDate(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  using namespace std::chrono;
  const local_days date{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}};
  // Time parts are plain sums, so hour 25 gives 01:00 on the next day.
  return LocalDateTime(date) + hours(hour) + minutes(minute) + seconds(second);
}

}  // namespace engine
