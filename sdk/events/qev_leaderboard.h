#pragma once
// The all-time global and country leaderboards on the game-services host, and the player's score
// posted to them. Every call does nothing at all while no client exists.

#include <cstdint>
#include <functional>
#include <string>

#include "sdk/core/qev_client.h"
#include "sdk/models/leaderboard.h"

namespace qev {

class QEVLeaderboard {
 public:
  // An answer that is no leaderboard (empty, not JSON, a null row list, a row of fewer than six
  // fields) reaches errorCallback(500, why).
  static void GetLeaderBoardGlobal(std::function<void(const LeaderboardInfo&)> onComplete,
                                   QEVClient::ErrorCallback errorCallback);
  static void GetLeaderBoardInCountry(std::function<void(const LeaderboardInfo&)> onComplete,
                                      QEVClient::ErrorCallback errorCallback);
  // Acknowledged by the answer "1" exactly; any other answer gives errorCallback(200, "").
  static void UpdateScore(std::int64_t score, std::function<void()> onComplete, QEVClient::ErrorCallback errorCallback);

  // The leaderboard an answer body holds; throws when it holds none.
  static LeaderboardInfo ParseLeaderboard(const std::string& body);

 private:
  static std::string GetLeaderboardGlobalUrl();
  static std::string GetLeaderboardInCountryUrl();
  static std::string UpdateScoreUrl();
};

}  // namespace qev
