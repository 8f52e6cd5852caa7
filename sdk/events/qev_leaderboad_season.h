#pragma once
// Season leaderboards on the game-services host: the active seasons with their reward bands, one
// season's leaderboard, and the player's score posted to a season. Every call does nothing at all
// while no client exists.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/json/json.h"
#include "sdk/core/qev_client.h"
#include "sdk/events/ranking_records.h"
#include "sdk/models/leaderboard.h"

namespace qev {

class QEVLeaderboadSeason {
 public:
  // Reward bands as the ranking events have them.
  using RewardTopRawData = ranking::RewardTopRawData;
  using RewardTopData = ranking::RewardTopData;

  struct EventRawData {
    std::string id;
    std::string scoreType;
    std::int32_t eventType = 0;
    std::int64_t endTime = 0;
    std::int64_t endClaimTime = 0;
    std::vector<RewardTopRawData> rewards;
    ENGINE_JSON_FIELDS(id, scoreType, eventType, endTime, endClaimTime, rewards)
  };
  struct LeaderboardSeasonUpdateScoreRequest {
    std::string eventId;
    std::int64_t score = 0;
    ENGINE_JSON_FIELDS(eventId, score)
  };

  struct EventData {
    EventData() = default;
    explicit EventData(const EventRawData& raw);
    std::string id;
    std::string scoreType;
    std::int32_t eventType = 0;
    std::int64_t endTime = 0;
    std::int64_t endClaimTime = 0;
    std::vector<RewardTopData> rewards;
    ENGINE_JSON_FIELDS(id, scoreType, eventType, endTime, endClaimTime, rewards)
  };

  static void GetActiveEventsData(std::function<void(const std::vector<EventData>&)> onComplete,
                                  QEVClient::ErrorCallback errorCallback);
  static void GetLeaderBoard(const std::string& eventId, std::function<void(const LeaderboardInfo&)> onComplete,
                             QEVClient::ErrorCallback errorCallback);
  // Acknowledged by the answer "1" exactly; any other answer gives errorCallback(200, "").
  static void UpdateScore(const std::string& eventId, std::int64_t score, std::function<void()> onComplete,
                          QEVClient::ErrorCallback errorCallback);

 private:
  static std::string GetEventDataUrl();
  static std::string GetLeaderboardUrl();
  static std::string UpdateScoreUrl();
};

}  // namespace qev
