#include "sdk/events/qev_leaderboad_season.h"

#include <tuple>
#include <utility>

#include "sdk/events/service_call.h"
#include "sdk/utilities/domain_helper.h"

namespace qev {

namespace {

std::string GameUrl(std::string_view path) { return DomainHelper::FormatUrl(DomainHelper::domainGame.Get(), path); }

}  // namespace

QEVLeaderboadSeason::RewardTopData::RewardTopData(const RewardTopRawData& raw) : reward(raw.reward) {
  std::tie(fromTop, toTop) = detail::ParseTopRange(raw.topRange);
}

QEVLeaderboadSeason::EventData::EventData(const EventRawData& raw)
    : id(raw.id), scoreType(raw.scoreType), eventType(raw.eventType), endTime(raw.endTime), endClaimTime(raw.endClaimTime) {
  rewards.reserve(raw.rewards.size());
  for (const RewardTopRawData& band : raw.rewards) rewards.emplace_back(band);
}

std::string QEVLeaderboadSeason::GetEventDataUrl() { return GameUrl("/api/leaderboardseason/events"); }
std::string QEVLeaderboadSeason::GetLeaderboardUrl() { return GameUrl("/api/leaderboardseason/leaderboard?eventId={0}"); }
std::string QEVLeaderboadSeason::UpdateScoreUrl() { return GameUrl("/api/leaderboardseason/update"); }

void QEVLeaderboadSeason::GetActiveEventsData(std::function<void(const std::vector<EventData>&)> onComplete,
                                              QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(GetEventDataUrl(), "GET"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        const auto seasons = detail::ParseArray<EventRawData, EventData>(body);
        if (onComplete) onComplete(seasons);
      },
      std::move(errorCallback));
}

void QEVLeaderboadSeason::GetLeaderBoard(const std::string& eventId, std::function<void(const LeaderboardInfo&)> onComplete,
                                         QEVClient::ErrorCallback errorCallback) {
  if (!QEVClient::GetInstance()) return;
  detail::GetLeaderboardAt(detail::FillUrl(GetLeaderboardUrl(), {eventId}), std::move(onComplete),
                           std::move(errorCallback));
}

void QEVLeaderboadSeason::UpdateScore(const std::string& eventId, std::int64_t score, std::function<void()> onComplete,
                                      QEVClient::ErrorCallback errorCallback) {
  if (!QEVClient::GetInstance()) return;
  LeaderboardSeasonUpdateScoreRequest body{eventId, score};
  detail::PostAcknowledged(UpdateScoreUrl(), engine::json::ToJson(body), std::move(onComplete), std::move(errorCallback));
}

}  // namespace qev
