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

namespace qev {

class QEVEventProgress {
 public:
  // A reward band as it arrives: "first|last" ranks.
  struct RewardTopRawData {
    std::string topRange;
    std::string reward;
    ENGINE_JSON_FIELDS(topRange, reward)
  };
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
  struct EventFinishedRawData {
    std::string id;
    std::int32_t top = 0;
    std::string reward;
    std::string milestones;
    std::vector<std::string> topPlayerRawDatas;
    ENGINE_JSON_FIELDS(id, top, reward, milestones, topPlayerRawDatas)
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

  struct RewardTopData {
    RewardTopData() = default;
    // Throws std::invalid_argument for a band without a last rank.
    explicit RewardTopData(const RewardTopRawData& raw);
    std::int32_t fromTop = 0;
    std::int32_t toTop = 0;
    std::string reward;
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
  };
  // A player row "userId|userName|avatar|score[|...]"; a fifth field marks the player's own row.
  struct UserData {
    UserData() = default;
    // Throws std::invalid_argument for a row of fewer than four fields.
    explicit UserData(const std::string& row);
    std::string userId;
    std::string userName;
    std::string avatar;
    std::int32_t score = 0;
    bool isSelf = false;
  };
  struct EventFinishedData {
    EventFinishedData() = default;
    explicit EventFinishedData(const EventFinishedRawData& raw);
    std::string id;
    std::int32_t top = 0;
    std::string reward;
    std::string milestones;
    std::vector<UserData> topPlayerDatas;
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
