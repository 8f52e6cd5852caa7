#pragma once
// A quick reader of the usual leaderboard answer: one JSON object with texts (escapes included),
// integers and the row list. It takes no part in anything it is not sure of (fractions, nested values,
// repeated members, malformed text): then it answers nothing and the general reader decides.

#include <optional>
#include <string_view>

#include "sdk/models/leaderboard.h"

namespace qev::detail {

// The board, or nothing when the text is not of that plain form. Throws what LeaderboardItem throws
// for a row of fewer than six fields.
std::optional<LeaderboardInfo> ReadPlainLeaderboard(std::string_view text);

}  // namespace qev::detail
