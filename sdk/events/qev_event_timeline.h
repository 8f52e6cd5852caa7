#pragma once
// Timeline ranking events on the game-services host: the events active for a rating point, a score sent
// with the event's leaderboard in the same answer, finished events and reward claims.
// Every call does nothing at all while no client exists.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "sdk/core/qev_client.h"
#include "sdk/events/ranking_records.h"

namespace qev {

class QEVEventTimeline {
 public:
  // Reward bands, player rows and finished events, as the progress events and seasons have them.
  using RewardTopRawData = ranking::RewardTopRawData;
  using RewardTopData = ranking::RewardTopData;
  using UserData = ranking::UserData;
  using EventFinishedRawData = ranking::EventFinishedRawData;
  using EventFinishedData = ranking::EventFinishedData;

  struct EventRawData {
    std::string id;
    std::string scoreType;
    std::int32_t eventType = 0;
    std::int64_t endTime = 0;
    std::int64_t endClaimTime = 0;
    std::string milestones;
    std::vector<RewardTopRawData> rewards;
    ENGINE_JSON_FIELDS(id, scoreType, eventType, endTime, endClaimTime, milestones, rewards)
  };

  struct EventData {
    EventData() = default;
    explicit EventData(const EventRawData& raw);
    std::string id;
    std::string scoreType;
    std::int32_t eventType = 0;
    std::int64_t endTime = 0;
    std::int64_t endClaimTime = 0;
    std::string milestones;
    std::vector<RewardTopData> rewards;
    ENGINE_JSON_FIELDS(id, scoreType, eventType, endTime, endClaimTime, milestones, rewards)
  };

  static void GetActiveEventsData(double ratingPoint, std::function<void(const std::vector<EventData>&)> onComplete,
                                  QEVClient::ErrorCallback errorCallback);
  static void GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                              QEVClient::ErrorCallback errorCallback);
  static void UpdateScoreAndGetLeaderBoard(const std::string& eventId, std::int32_t score,
                                           std::function<void(const std::vector<UserData>&)> onComplete,
                                           QEVClient::ErrorCallback errorCallback);
  // Acknowledged by the answer "1" exactly; any other answer gives errorCallback(200, "").
  static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                          QEVClient::ErrorCallback errorCallback);

 private:
  static std::string GetEventDataUrl();
  static std::string GetLeaderboardUrl();
  static std::string ClaimRewardUrl();
  static std::string GetFinishEventsUrl();
};

}  // namespace qev
