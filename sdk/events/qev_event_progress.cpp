/*
 * Builds the requests of the progress ranking events and turns their answers into the types the
 * callbacks take. Each URL carries rankingType=2, which sets these calls apart from the timeline
 * events on the same paths. Event lookup and score sending use the client directly, while finished
 * events and claims go through the shared helpers of service_call.h.
 */
#include "sdk/events/qev_event_progress.h"

#include <utility>

#include "sdk/events/service_call.h"

namespace qev {

// Copies the fields as they are; only the reward bands change type, through ParseRewards.
QEVEventProgress::EventData::EventData(const EventRawData& raw)
    : id(raw.id),
      scoreType(raw.scoreType),
      triggerPoint(raw.triggerPoint),
      eventType(raw.eventType),
      endTime(raw.endTime),
      endClaimTime(raw.endClaimTime),
      milestones(raw.milestones),
      rewards(ranking::ParseRewards(raw.rewards)) {}

std::string QEVEventProgress::GetEventDataUrl() {
  return detail::GameUrl("/api/sdk/ranking/events?rankingType=2&triggerPoint={0}");
}
std::string QEVEventProgress::SendScoreUrl() { return detail::GameUrl("/api/sdk/ranking/updatescore?rankingType=2"); }
std::string QEVEventProgress::ClaimRewardUrl() { return detail::GameUrl("/api/sdk/ranking/claim/{0}?rankingType=2"); }
std::string QEVEventProgress::GetFinishEventsUrl() { return detail::GameUrl("/api/sdk/ranking/finishes?rankingType=2"); }

void QEVEventProgress::UpdateScore(const std::string& eventId, std::int32_t score) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client || !client->IsAllowSendScore()) return;
  RequestInfo requestInfo(SendScoreUrl(), "POST");
  // The body is put on the request before the request is moved into the send; requestInfo must not
  // be used after that.
  client->GetRequestResolver()->Resolve(requestInfo, EventScoreUpdateData(eventId, score));
  detail::SendGameRequest<std::string>(*client, std::move(requestInfo), nullptr, nullptr);
  // The score period restarts once the request is handed over. With both callbacks null, the
  // outcome of the send is not looked at.
  client->ResetTimeSendScore();
}

void QEVEventProgress::GetEventData(const std::string& triggerPoint, std::function<void(const EventData&)> onEventExist,
                                    QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<EventRawData>(
      *client, RequestInfo(detail::FillUrl(GetEventDataUrl(), {triggerPoint}), "GET"),
      [onEventExist = std::move(onEventExist)](const std::optional<EventRawData>& raw) {
        if (!raw) return;
        // The event lives only for the length of the callback, so a receiver that needs it longer
        // must copy it.
        const EventData event(*raw);
        if (onEventExist) onEventExist(event);
      },
      std::move(errorCallback));
}

void QEVEventProgress::GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                       QEVClient::ErrorCallback errorCallback) {
  detail::GetFinishedEventsAt(GetFinishEventsUrl(), std::move(onComplete), std::move(errorCallback));
}

void QEVEventProgress::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                                   QEVClient::ErrorCallback errorCallback) {
  detail::SendAcknowledged(RequestInfo(detail::FillUrl(ClaimRewardUrl(), {eventId}), "GET"),
                           detail::Acknowledgement::Exact, std::move(onSuccess), std::move(errorCallback));
}

}  // namespace qev
