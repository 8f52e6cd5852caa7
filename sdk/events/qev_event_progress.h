#pragma once
// Progress ranking events on the game-services host: the event a trigger point opens, the player's score
// (sent at most once per score period), finished events with their top players, and reward claims.
// Every call does nothing at all while no client exists.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "sdk/base/serializable_object.h"
#include "sdk/core/qev_client.h"
#include "sdk/events/ranking_records.h"

namespace qev {

class QEVEventProgress {
 public:
  // Reward bands, player rows and finished events, as the timeline events and seasons have them.
  using RewardTopRawData = ranking::RewardTopRawData;
  using RewardTopData = ranking::RewardTopData;
  using UserData = ranking::UserData;
  using EventFinishedRawData = ranking::EventFinishedRawData;
  using EventFinishedData = ranking::EventFinishedData;

  struct EventRawData {
    std::string id;
    std::string scoreType;
    std::string triggerPoint;
    std::int32_t eventType = 0;
    std::int64_t endTime = 0;
    std::int64_t endClaimTime = 0;
    std::string milestones;
    std::vector<RewardTopRawData> rewards;
    ENGINE_JSON_FIELDS(id, scoreType, triggerPoint, eventType, endTime, endClaimTime, milestones, rewards)
  };
  class EventScoreUpdateData : public SerializableObject<EventScoreUpdateData> {
   public:
    EventScoreUpdateData() = default;
    EventScoreUpdateData(std::string eventIdValue, std::int32_t scoreValue)
        : eventId(std::move(eventIdValue)), score(scoreValue) {}
    std::string eventId;
    std::int32_t score = 0;
    ENGINE_JSON_FIELDS(eventId, score)
  };

  struct EventData {
    EventData() = default;
    explicit EventData(const EventRawData& raw);
    std::string id;
    std::string scoreType;
    std::string triggerPoint;
    std::int32_t eventType = 0;
    std::int64_t endTime = 0;
    std::int64_t endClaimTime = 0;
    std::string milestones;
    std::vector<RewardTopData> rewards;
    ENGINE_JSON_FIELDS(id, scoreType, triggerPoint, eventType, endTime, endClaimTime, milestones, rewards)
  };

  // Fire and forget; dropped without notice until the score period has passed since the last send.
  static void UpdateScore(const std::string& eventId, std::int32_t score);
  // Neither callback runs when the backend has no event for the trigger point (an empty answer).
  static void GetEventData(const std::string& triggerPoint, std::function<void(const EventData&)> onEventExist,
                           QEVClient::ErrorCallback errorCallback);
  static void GetFinishEvents(std::function<void(const std::vector<EventFinishedData>&)> onComplete,
                              QEVClient::ErrorCallback errorCallback);
  // Acknowledged by the answer "1" exactly; any other answer gives errorCallback(200, "").
  static void ClaimReward(const std::string& eventId, std::function<void()> onSuccess,
                          QEVClient::ErrorCallback errorCallback);

 private:
  static std::string GetEventDataUrl();
  static std::string SendScoreUrl();
  static std::string ClaimRewardUrl();
  static std::string GetFinishEventsUrl();
};

}  // namespace qev
