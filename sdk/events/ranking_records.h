#pragma once
// Records shared by the ranking events (progress and timeline) and the seasons: reward bands as they
// arrive ("first|last" ranks) and parsed, player rows ("userId|userName|avatar|score[|...]", a fifth
// field marking the player's own row), and finished events with their top players. The parsed records
// carry field lists too, so a game can write them as JSON.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json/json.h"

namespace qev::ranking {

struct RewardTopRawData {
  std::string topRange;
  std::string reward;
  ENGINE_JSON_FIELDS(topRange, reward)
};

struct RewardTopData {
  RewardTopData() = default;
  // Each rank a 32-bit decimal number, 0 when it is no number. Throws std::invalid_argument for a band
  // without a last rank.
  explicit RewardTopData(const RewardTopRawData& raw);
  std::int32_t fromTop = 0;
  std::int32_t toTop = 0;
  std::string reward;
  ENGINE_JSON_FIELDS(fromTop, toTop, reward)
};

// One parsed band per raw band, in order.
std::vector<RewardTopData> ParseRewards(const std::vector<RewardTopRawData>& raws);

struct UserData {
  UserData() = default;
  // The score 0 when it is no number. Throws std::invalid_argument for a row of fewer than four fields.
  explicit UserData(const std::string& row);
  std::string userId;
  std::string userName;
  std::string avatar;
  std::int32_t score = 0;
  bool isSelf = false;
  ENGINE_JSON_FIELDS(userId, userName, avatar, score, isSelf)
};

struct EventFinishedRawData {
  std::string id;
  std::int32_t top = 0;
  std::string reward;
  std::string milestones;
  std::vector<std::string> topPlayerRawDatas;
  ENGINE_JSON_FIELDS(id, top, reward, milestones, topPlayerRawDatas)
};

struct EventFinishedData {
  EventFinishedData() = default;
  explicit EventFinishedData(const EventFinishedRawData& raw);
  std::string id;
  std::int32_t top = 0;
  std::string reward;
  std::string milestones;
  std::vector<UserData> topPlayerDatas;
  ENGINE_JSON_FIELDS(id, top, reward, milestones, topPlayerDatas)
};

}  // namespace qev::ranking
