#pragma once
// Date and time as the backend counts it: ticks of 100 ns since 0001-01-01 00:00:00 UTC, from
// 0001-01-01 to 9999-12-31 23:59:59.9999999.

#include <chrono>
#include <cstdint>
#include <optional>
#include <ratio>

namespace qev {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

inline constexpr std::int64_t kMinTicks = 0;
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;
inline constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01

// The date and time of a tick count; throws std::out_of_range outside the range above.
DateTime DateTimeFromTicks(std::int64_t ticks);
// Same, without throwing.
std::optional<DateTime> TryDateTimeFromTicks(std::int64_t ticks);
std::int64_t ToTicks(DateTime time);
// The current UTC time, truncated to ticks.
DateTime UtcNow();

}  // namespace qev
