#include "sdk/events/qev_event_progress.h"

#include <tuple>
#include <utility>

#include "sdk/events/service_call.h"
#include "sdk/utilities/domain_helper.h"

namespace qev {

namespace {

std::string GameUrl(std::string_view path) { return DomainHelper::FormatUrl(DomainHelper::domainGame.Get(), path); }

}  // namespace

QEVEventProgress::RewardTopData::RewardTopData(const RewardTopRawData& raw) : reward(raw.reward) {
  std::tie(fromTop, toTop) = detail::ParseTopRange(raw.topRange);
}

QEVEventProgress::EventData::EventData(const EventRawData& raw)
    : id(raw.id),
      scoreType(raw.scoreType),
      triggerPoint(raw.triggerPoint),
      eventType(raw.eventType),
      endTime(raw.endTime),
      endClaimTime(raw.endClaimTime),
      milestones(raw.milestones) {
  rewards.reserve(raw.rewards.size());
  for (const RewardTopRawData& band : raw.rewards) rewards.emplace_back(band);
}

QEVEventProgress::UserData::UserData(const std::string& row) {
  detail::PlayerRow parsed = detail::ParsePlayerRow(row);
  userId = std::move(parsed.userId);
  userName = std::move(parsed.userName);
  avatar = std::move(parsed.avatar);
  score = parsed.score;
  isSelf = parsed.isSelf;
}

QEVEventProgress::EventFinishedData::EventFinishedData(const EventFinishedRawData& raw)
    : id(raw.id), top(raw.top), reward(raw.reward), milestones(raw.milestones) {
  topPlayerDatas.reserve(raw.topPlayerRawDatas.size());
  for (const std::string& row : raw.topPlayerRawDatas) topPlayerDatas.emplace_back(row);
}

void QEVEventProgress::GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                                QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(GetFinishEventsUrl(), "GET"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        const auto events = detail::ParseArray<EventFinishedRawData, EventFinishedData>(body);
        if (onComplete) onComplete(events);
      },
      std::move(errorCallback));
}

void QEVEventProgress::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                            QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(detail::FillUrl(ClaimRewardUrl(), {eventId}), "GET"),
      [onSuccess = std::move(onSuccess), errorCallback](const std::string& body) {
        detail::AcknowledgeExact(body, onSuccess, errorCallback);
      },
      errorCallback);
}

std::string QEVEventProgress::GetEventDataUrl() {
  return GameUrl("/api/sdk/ranking/events?rankingType=2&triggerPoint={0}");
}
std::string QEVEventProgress::SendScoreUrl() { return GameUrl("/api/sdk/ranking/updatescore?rankingType=2"); }
std::string QEVEventProgress::ClaimRewardUrl() { return GameUrl("/api/sdk/ranking/claim/{0}?rankingType=2"); }
std::string QEVEventProgress::GetFinishEventsUrl() { return GameUrl("/api/sdk/ranking/finishes?rankingType=2"); }

void QEVEventProgress::UpdateScore(const std::string& eventId, std::int32_t score) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client || !client->IsAllowSendScore()) return;
  RequestInfo requestInfo(SendScoreUrl(), "POST");
  client->GetRequestResolver()->Resolve(requestInfo, EventScoreUpdateData(eventId, score));
  detail::SendGameRequest<std::string>(*client, std::move(requestInfo), nullptr, nullptr);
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
        const EventData event(*raw);
        if (onEventExist) onEventExist(event);
      },
      std::move(errorCallback));
}

}  // namespace qev
