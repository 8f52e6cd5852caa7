#include "sdk/events/qev_event_timeline.h"

#include <tuple>
#include <utility>

#include "sdk/events/service_call.h"
#include "sdk/utilities/domain_helper.h"

namespace qev {

namespace {

std::string GameUrl(std::string_view path) { return DomainHelper::FormatUrl(DomainHelper::domainGame.Get(), path); }

}  // namespace

QEVEventTimeline::RewardTopData::RewardTopData(const RewardTopRawData& raw) : reward(raw.reward) {
  std::tie(fromTop, toTop) = detail::ParseTopRange(raw.topRange);
}

QEVEventTimeline::EventData::EventData(const EventRawData& raw)
    : id(raw.id),
      scoreType(raw.scoreType),
      eventType(raw.eventType),
      endTime(raw.endTime),
      endClaimTime(raw.endClaimTime),
      milestones(raw.milestones) {
  rewards.reserve(raw.rewards.size());
  for (const RewardTopRawData& band : raw.rewards) rewards.emplace_back(band);
}

QEVEventTimeline::UserData::UserData(const std::string& row) {
  detail::PlayerRow parsed = detail::ParsePlayerRow(row);
  userId = std::move(parsed.userId);
  userName = std::move(parsed.userName);
  avatar = std::move(parsed.avatar);
  score = parsed.score;
  isSelf = parsed.isSelf;
}

QEVEventTimeline::EventFinishedData::EventFinishedData(const EventFinishedRawData& raw)
    : id(raw.id), top(raw.top), reward(raw.reward), milestones(raw.milestones) {
  topPlayerDatas.reserve(raw.topPlayerRawDatas.size());
  for (const std::string& row : raw.topPlayerRawDatas) topPlayerDatas.emplace_back(row);
}

void QEVEventTimeline::GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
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

void QEVEventTimeline::ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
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

std::string QEVEventTimeline::GetEventDataUrl() { return GameUrl("/api/sdk/ranking/events?rankingType=1&ratingPoint={0}"); }
std::string QEVEventTimeline::GetLeaderboardUrl() {
  return GameUrl("/api/sdk/ranking/leaderboard/{0}?score={1}&rankingType=1");
}
std::string QEVEventTimeline::ClaimRewardUrl() { return GameUrl("/api/sdk/ranking/claim/{0}?rankingType=1"); }
std::string QEVEventTimeline::GetFinishEventsUrl() { return GameUrl("/api/sdk/ranking/finishes?rankingType=1"); }

void QEVEventTimeline::GetActiveEventsData(double ratingPoint, std::function<void(const std::vector<EventData>&)> onComplete,
                                           QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(detail::FillUrl(GetEventDataUrl(), {detail::DoubleText(ratingPoint)}), "GET"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        const auto events = detail::ParseArray<EventRawData, EventData>(body);
        if (onComplete) onComplete(events);
      },
      std::move(errorCallback));
}

void QEVEventTimeline::UpdateScoreAndGetLeaderBoard(const std::string& eventId, std::int32_t score,
                                                    std::function<void(const std::vector<UserData>&)> onComplete,
                                                    QEVClient::ErrorCallback errorCallback) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  detail::SendGameRequest<std::string>(
      *client, RequestInfo(detail::FillUrl(GetLeaderboardUrl(), {eventId, std::to_string(score)}), "POST"),
      [onComplete = std::move(onComplete)](const std::string& body) {
        const auto rows = detail::ParseArray<std::string, UserData>(body);
        if (onComplete) onComplete(rows);
      },
      std::move(errorCallback));
}

}  // namespace qev
