/*
 * Builds the season leaderboard requests: the active seasons, one season's board and a score post.
 * The season list is fetched as text and converted by ParseArray, and the board goes through the
 * same GetLeaderboardAt helper as the global and country boards. Unlike the ranking events, these
 * URLs carry no rankingType.
 */
#include "sdk/events/qev_leaderboad_season.h"

#include <utility>

#include "sdk/events/service_call.h"

namespace qev {

// Seasons have no milestones field; the reward bands are the only part that is converted.
QEVLeaderboadSeason::EventData::EventData(const EventRawData& raw)
    : id(raw.id),
      scoreType(raw.scoreType),
      eventType(raw.eventType),
      endTime(raw.endTime),
      endClaimTime(raw.endClaimTime),
      rewards(ranking::ParseRewards(raw.rewards)) {}

std::string QEVLeaderboadSeason::GetEventDataUrl() { return detail::GameUrl("/api/leaderboardseason/events"); }
std::string QEVLeaderboadSeason::GetLeaderboardUrl() {
  return detail::GameUrl("/api/leaderboardseason/leaderboard?eventId={0}");
}
std::string QEVLeaderboadSeason::UpdateScoreUrl() { return detail::GameUrl("/api/leaderboardseason/update"); }

void QEVLeaderboadSeason::GetActiveEventsData(std::function<void(const std::vector<EventData>&)> onComplete,
                                              QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(GetEventDataUrl(), "GET"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        // Each season is read as EventRawData and converted to EventData; the vector lasts only
        // until the callback returns.
        const auto seasons = detail::ParseArray<EventRawData, EventData>(body);
        if (onComplete) onComplete(seasons);
      },
      std::move(errorCallback));
}

void QEVLeaderboadSeason::GetLeaderBoard(const std::string& eventId, std::function<void(const LeaderboardInfo&)> onComplete,
                                         QEVClient::ErrorCallback errorCallback) {
  detail::GetLeaderboardAt(detail::FillUrl(GetLeaderboardUrl(), {eventId}), std::move(onComplete),
                           std::move(errorCallback));
}

void QEVLeaderboadSeason::UpdateScore(const std::string& eventId, std::int64_t score, std::function<void()> onComplete,
                                      QEVClient::ErrorCallback errorCallback) {
  // The braces fill the members in their declared order, event id then score. The body becomes
  // JSON text before the send, so this local need not outlive the call.
  const LeaderboardSeasonUpdateScoreRequest body{eventId, score};
  detail::SendAcknowledged(detail::JsonPost(UpdateScoreUrl(), engine::json::ToJson(body)),
                           detail::Acknowledgement::Exact, std::move(onComplete), std::move(errorCallback));
}

}  // namespace qev
