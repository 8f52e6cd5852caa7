#pragma once
// The local date and time of the device (ad time gaps, notification dates): the wall clock in the
// system's time zone, or a manual clock that tests set and advance. Back to the wall clock at
// Engine::Reset. Thread-safe.

#include <chrono>

namespace engine {

using LocalDateTime = std::chrono::local_time<std::chrono::microseconds>;

class LocalClock {
 public:
  static LocalDateTime Now();
  // The manual clock from now on, at `now`.
  static void Set(LocalDateTime now);
  // Moves the manual clock (starting it at the wall clock's now when it was not in use).
  static void Advance(std::chrono::microseconds by);
  static void UseWallClock();
  static bool usesWallClock();

  // 0001-01-01 00:00:00, the earliest date-time.
  static LocalDateTime MinValue();
  static LocalDateTime FromDate(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0);
};

}  // namespace engine
