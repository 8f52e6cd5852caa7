// The quick leaderboard reader against the general mapper: whatever the quick reader takes, the
// mapper reads to the same board; a board it refuses for a short row, the mapper refuses too.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/json/json.h"
#include "sdk/events/leaderboard_reader.h"
#include "sdk/models/leaderboard.h"

namespace {

std::optional<qev::LeaderboardInfo> General(const std::string& text) {
  const auto raw = engine::json::DeserializeObject<std::optional<qev::LeaderboardInfoRaw>>(text);
  if (!raw || !*raw) return std::nullopt;
  try {
    return qev::LeaderboardInfo(**raw);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::optional<qev::LeaderboardInfo> quick;
  try {
    quick = qev::detail::ReadPlainLeaderboard(text);
  } catch (const std::invalid_argument&) {
    if (General(text)) std::abort();
    return 0;
  }
  if (!quick) return 0;
  const std::optional<qev::LeaderboardInfo> general = General(text);
  if (!general) std::abort();
  if (quick->username != general->username || quick->avatar != general->avatar || quick->score != general->score ||
      quick->rank != general->rank || quick->limit != general->limit ||
      quick->leaderboard.size() != general->leaderboard.size()) {
    std::abort();
  }
  for (std::size_t i = 0; i < quick->leaderboard.size(); ++i) {
    if (quick->leaderboard[i].ToJsonText() != general->leaderboard[i].ToJsonText()) std::abort();
  }
  return 0;
}
