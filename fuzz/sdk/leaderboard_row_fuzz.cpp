// The leaderboard row parser: a row of six fields or more parses, a shorter one is refused.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "sdk/models/leaderboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string row(reinterpret_cast<const char*>(data), size);
  const auto fields = static_cast<std::size_t>(std::count(row.begin(), row.end(), '|')) + 1;
  try {
    qev::LeaderboardItem item(row);
    if (fields < 6) std::abort();
    if (fields == 6 && item.isSelf) std::abort();
  } catch (const std::invalid_argument&) {
    if (fields >= 6) std::abort();
  }
  return 0;
}
