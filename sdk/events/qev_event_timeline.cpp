/*
 * Builds the requests of the timeline ranking events, whose URLs carry rankingType=1. Active
 * events and leaderboard rows are fetched as plain text, and ParseArray converts them inside the
 * success callback. Finished events and claims go through the same shared helpers as the progress
 * events, differing only in URL.
 */
#include "sdk/events/qev_event_timeline.h"

#include <utility>

#include "sdk/events/service_call.h"

namespace qev {

// Only the reward bands are converted; the other fields, milestones included, are copied unparsed.
QEVEventTimeline::EventData::EventData(const EventRawData& raw)
    : id(raw.id),
      scoreType(raw.scoreType),
      eventType(raw.eventType),
      endTime(raw.endTime),
      endClaimTime(raw.endClaimTime),
      milestones(raw.milestones),
      rewards(ranking::ParseRewards(raw.rewards)) {}

std::string QEVEventTimeline::GetEventDataUrl() {
  return detail::GameUrl("/api/sdk/ranking/events?rankingType=1&ratingPoint={0}");
}
// FillUrl's list follows the placeholder numbers: {0} is the event id and {1} the score, so the
// order at the call matters.
std::string QEVEventTimeline::GetLeaderboardUrl() {
  return detail::GameUrl("/api/sdk/ranking/leaderboard/{0}?score={1}&rankingType=1");
}
std::string QEVEventTimeline::ClaimRewardUrl() { return detail::GameUrl("/api/sdk/ranking/claim/{0}?rankingType=1"); }
std::string QEVEventTimeline::GetFinishEventsUrl() { return detail::GameUrl("/api/sdk/ranking/finishes?rankingType=1"); }

void QEVEventTimeline::GetActiveEventsData(double ratingPoint, std::function<void(const std::vector<EventData>&)> onComplete,
                                           QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  // Without a client neither callback runs, so a caller must not wait for one.
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(detail::FillUrl(GetEventDataUrl(), {detail::DoubleText(ratingPoint)}), "GET"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        // The body is parsed before the callback is tested, so an answer is read even when nobody
        // takes the result.
        const auto events = detail::ParseArray<EventRawData, EventData>(body);
        if (onComplete) onComplete(events);
      },
      std::move(errorCallback));
}

void QEVEventTimeline::GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                       QEVClient::ErrorCallback errorCallback) {
  detail::GetFinishedEventsAt(GetFinishEventsUrl(), std::move(onComplete), std::move(errorCallback));
}

void QEVEventTimeline::UpdateScoreAndGetLeaderBoard(const std::string& eventId, std::int32_t score,
                                                    std::function<void(const std::vector<UserData>&)> onComplete,
                                                    QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  // The score travels in the query string; no body is set on this POST. The answer to the same
  // request holds the leaderboard, so no second call is needed.
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(detail::FillUrl(GetLeaderboardUrl(), {eventId, std::to_string(score)}), "POST"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        // Here the array elements are strings, each turned into a UserData, unlike the objects of
        // the event list.
        const auto rows = detail::ParseArray<std::string, UserData>(body);
        if (onComplete) onComplete(rows);
      },
      std::move(errorCallback));
}

void QEVEventTimeline::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                   QEVClient::ErrorCallback errorCallback) {
  detail::SendAcknowledged(RequestInfo(detail::FillUrl(ClaimRewardUrl(), {eventId}), "GET"),
                           detail::Acknowledgement::Exact, std::move(onSuccess), std::move(errorCallback));
}

}  // namespace qev
