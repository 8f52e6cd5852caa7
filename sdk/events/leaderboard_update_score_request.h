#pragma once
// Body of the all-time leaderboard score post.

#include <cstdint>

#include "engine/json/json.h"
#include "sdk/base/serializable_object.h"

namespace qev {

class LeaderboardUpdateScoreRequest : public SerializableObject<LeaderboardUpdateScoreRequest> {
 public:
  LeaderboardUpdateScoreRequest() = default;
  explicit LeaderboardUpdateScoreRequest(std::int64_t scoreValue) : score(scoreValue) {}
  std::int64_t score = 0;
  ENGINE_JSON_FIELDS(score)
};

}  // namespace qev
