/*
 * Serves the all-time leaderboards, global and by country, and posts the player's score. Both
 * board calls differ only in the URL they give to GetLeaderboardAt. ParseLeaderboard turns an
 * answer's text into a board by trying the quick reader first and the general JSON mapper second.
 */
#include "sdk/events/qev_leaderboard.h"

#include <optional>
#include <utility>

#include "engine/json/json.h"
#include "sdk/events/leaderboard_reader.h"
#include "sdk/events/leaderboard_update_score_request.h"
#include "sdk/events/service_call.h"

namespace qev {

std::string QEVLeaderboard::GetLeaderboardGlobalUrl() { return detail::GameUrl("/api/leaderboard/global"); }
std::string QEVLeaderboard::GetLeaderboardInCountryUrl() { return detail::GameUrl("/api/leaderboard/country"); }
std::string QEVLeaderboard::UpdateScoreUrl() { return detail::GameUrl("/api/leaderboard/update"); }

// Only an empty result of the quick reader leads to the mapper; an exception from a short row
// leaves this method at once.
LeaderboardInfo QEVLeaderboard::ParseLeaderboard(const std::string& body) {
  // The usual answer is read directly; anything else goes through the general mapper.
  if (std::optional<LeaderboardInfo> plain = detail::ReadPlainLeaderboard(body)) return std::move(*plain);
  // The optional tells a parse that yields no object apart from a failed one: the first leaves it
  // empty, the second returns false with a message. Both end in engine::json::Error.
  std::optional<LeaderboardInfoRaw> raw;
  std::string error;
  if (!engine::json::DeserializeObject(body, raw, &error)) throw engine::json::Error(error);
  if (!raw) throw engine::json::Error("JSON text is not an object");
  return LeaderboardInfo(*raw);
}

void QEVLeaderboard::GetLeaderBoardGlobal(std::function<void(const LeaderboardInfo&)> onComplete,
                                          QEVClient::ErrorCallback errorCallback) {
  detail::GetLeaderboardAt(GetLeaderboardGlobalUrl(), std::move(onComplete), std::move(errorCallback));
}

void QEVLeaderboard::GetLeaderBoardInCountry(std::function<void(const LeaderboardInfo&)> onComplete,
                                             QEVClient::ErrorCallback errorCallback) {
  detail::GetLeaderboardAt(GetLeaderboardInCountryUrl(), std::move(onComplete), std::move(errorCallback));
}

void QEVLeaderboard::UpdateScore(std::int64_t score, std::function<void()> onComplete,
                                 QEVClient::ErrorCallback errorCallback) {
  detail::SendAcknowledged(detail::JsonPost(UpdateScoreUrl(), engine::json::ToJson(LeaderboardUpdateScoreRequest(score))),
                           detail::Acknowledgement::Exact, std::move(onComplete), std::move(errorCallback));
}

}  // namespace qev
