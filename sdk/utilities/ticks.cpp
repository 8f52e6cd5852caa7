/*
 * Moves between tick counts and system_clock time points by shifting the origin by
 * kUnixEpochTicks; the range check sits in one function, which the throwing variant calls.
 */
#include "sdk/utilities/ticks.h"

#include <stdexcept>

namespace qev {

std::optional<DateTime> TryDateTimeFromTicks(std::int64_t ticks) {
  if (ticks < kMinTicks || ticks > kMaxTicks) return std::nullopt;
  // Tick 621'355'968'000'000'000 gives the clock's zero; smaller counts give negative durations.
  return DateTime(Ticks(ticks - kUnixEpochTicks));
}

DateTime DateTimeFromTicks(std::int64_t ticks) {
  auto time = TryDateTimeFromTicks(ticks);
  if (!time) throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks.");
  return *time;
}

std::int64_t ToTicks(DateTime time) { return time.time_since_epoch().count() + kUnixEpochTicks; }

DateTime UtcNow() { return std::chrono::floor<Ticks>(std::chrono::system_clock::now()); }

}  // namespace qev
