#include "sdk/events/qev_leaderboard.h"

#include <utility>

#include "engine/json/json.h"
#include "sdk/events/leaderboard_reader.h"
#include "sdk/events/leaderboard_update_score_request.h"
#include "sdk/events/service_call.h"
#include "sdk/utilities/domain_helper.h"

namespace qev {

namespace {

std::string GameUrl(std::string_view path) { return DomainHelper::FormatUrl(DomainHelper::domainGame.Get(), path); }

void GetBoard(std::string url, std::function<void(const LeaderboardInfo&)> onComplete,
              QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(std::move(url), "GET"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        const LeaderboardInfo info = QEVLeaderboard::ParseLeaderboard(body);
        if (onComplete) onComplete(info);
      },
      std::move(errorCallback));
}

}  // namespace

namespace detail {

void PostAcknowledged(std::string url, const std::string& json, std::function<void()> onComplete,
                      QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, JsonPost(std::move(url), json),
      [onComplete = std::move(onComplete), errorCallback](const std::string& body) {
        AcknowledgeExact(body, onComplete, errorCallback);
      },
      errorCallback);
}

void GetLeaderboardAt(std::string url, std::function<void(const LeaderboardInfo&)> onComplete,
                      QEVClient::ErrorCallback errorCallback) {
  GetBoard(std::move(url), std::move(onComplete), std::move(errorCallback));
}

}  // namespace detail

std::string QEVLeaderboard::GetLeaderboardGlobalUrl() { return GameUrl("/api/leaderboard/global"); }
std::string QEVLeaderboard::GetLeaderboardInCountryUrl() { return GameUrl("/api/leaderboard/country"); }
std::string QEVLeaderboard::UpdateScoreUrl() { return GameUrl("/api/leaderboard/update"); }

LeaderboardInfo QEVLeaderboard::ParseLeaderboard(const std::string& body) {
  // The usual answer is read directly; anything else goes through the general mapper.
  if (std::optional<LeaderboardInfo> plain = detail::ReadPlainLeaderboard(body)) return std::move(*plain);
  LeaderboardInfoRaw raw;
  std::string error;
  if (!engine::json::DeserializeObject(body, raw, &error)) throw engine::json::Error(error);
  return LeaderboardInfo(raw);
}

void QEVLeaderboard::GetLeaderBoardGlobal(std::function<void(const LeaderboardInfo&)> onComplete,
                                          QEVClient::ErrorCallback errorCallback) {
  if (!QEVClient::GetInstance()) return;
  GetBoard(GetLeaderboardGlobalUrl(), std::move(onComplete), std::move(errorCallback));
}

void QEVLeaderboard::GetLeaderBoardInCountry(std::function<void(const LeaderboardInfo&)> onComplete,
                                             QEVClient::ErrorCallback errorCallback) {
  if (!QEVClient::GetInstance()) return;
  GetBoard(GetLeaderboardInCountryUrl(), std::move(onComplete), std::move(errorCallback));
}

void QEVLeaderboard::UpdateScore(std::int64_t score, std::function<void()> onComplete,
                                 QEVClient::ErrorCallback errorCallback) {
  if (!QEVClient::GetInstance()) return;
  detail::PostAcknowledged(UpdateScoreUrl(), engine::json::ToJson(LeaderboardUpdateScoreRequest(score)),
                           std::move(onComplete), std::move(errorCallback));
}

}  // namespace qev
