#include <gtest/gtest.h>

#include <chrono>

#include "sdk/utilities/ticks.h"

namespace qev {
namespace {

using namespace std::chrono;

DateTime At(int y, unsigned m, unsigned d) { return time_point_cast<Ticks>(sys_days(year(y) / month(m) / day(d))); }

TEST(TickConversions, EpochsAndLimits) {
  struct Case {
    DateTime time;
    std::int64_t ticks;
  };
  const Case cases[] = {
      {At(1, 1, 1), 0},
      {At(1970, 1, 1), kUnixEpochTicks},
      {At(2000, 1, 1), 630822816000000000},
      {At(2024, 1, 1), 638396640000000000},
      {At(9999, 12, 31) + hours(24) - Ticks(1), kMaxTicks},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToTicks(c.time), c.ticks);
    EXPECT_EQ(DateTimeFromTicks(c.ticks), c.time);
  }
  EXPECT_EQ(year_month_day(floor<days>(DateTimeFromTicks(kMaxTicks))), year(9999) / 12 / 31);
}

TEST(TickConversions, OutOfRangeIsRefused) {
  for (std::int64_t ticks : {std::int64_t{-1}, kMaxTicks + 1, std::numeric_limits<std::int64_t>::min(),
                             std::numeric_limits<std::int64_t>::max()}) {
    EXPECT_FALSE(TryDateTimeFromTicks(ticks)) << ticks;
    EXPECT_THROW(DateTimeFromTicks(ticks), std::out_of_range) << ticks;
  }
}

TEST(TickConversions, NowIsTheSystemClockInTicks) {
  const auto before = floor<Ticks>(system_clock::now());
  const DateTime now = UtcNow();
  const auto after = floor<Ticks>(system_clock::now());
  EXPECT_LE(before, now);
  EXPECT_LE(now, after);
  EXPECT_GT(ToTicks(now), 638000000000000000);
}

}  // namespace
}  // namespace qev
