#pragma once
// The backend's game services, per user (the token names the user): the mail box, progress and
// timeline ranking events with their rewards and claims, the all-time global and country leaderboards
// and the season leaderboards. Seeded from one JSON document (SeedFromJson; StandInBackend's seed, which
// `qev_backend --seed FILE` loads, also holds the gift codes):
//
// {
//   "mails": [mail...],                   every user's first mails
//   "userMails": {"<userId>": [mail...]}, further mails of one user
//   "triggers": {"<triggerPoint>": [mail...]}, delivered once per user when the point is activated
//   "players": [{"userId", "userName", "avatar", "countryCode", "country", "score"}...], the boards
//   "users": {"<userId>": {"userName", "avatar", "countryCode", "country"}}, facts of SDK users
//   "limit": 100,                         rows per leaderboard answer
//   "events": [{"id", "rankingType" (1 timeline, 2 progress), "scoreType", "triggerPoint",
//               "eventType", "endTime", "endClaimTime", "milestones", "rewards": [{"topRange",
//               "reward"}...], "minRating", "finished", "scores": {"<userId>": score}}...],
//   "seasons": [{"id", "scoreType", "eventType", "endTime", "endClaimTime", "rewards": [...],
//                "scores": {"<userId>": score}}...],
//   "giftCodes": [{"code", "gift", "giftType", "quota"}...]   read by StandInBackend, not here
// }
// A mail: {"id", "title", "body", "type" (1 normal, 2 reward, 3 open link, 4 input), "reward", "link",
// "createdAt", "read", "used", "metaData"}.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core_service.h"
#include "backend/kept_records.h"
#include "backend/standin_server.h"

namespace backend {

// One thing a user did to a mail: "read", "input" (with the value) or "trigger" (the point in mailId).
struct MailAction {
  std::string userId;
  std::string kind;
  std::string mailId;
  std::string value;
};

// One score that arrived: board "progress", "timeline", "global" or "season".
struct ScorePost {
  std::string userId;
  std::string board;
  std::string eventId;
  std::int64_t score = 0;
};

struct ClaimRecord {
  std::string userId;
  std::string eventId;
  int rankingType = 0;
  bool granted = false;
};

class GameService {
 public:
  GameService(StandInServer& server, CoreService& core);

  // Replaces the whole state with the seed; false (state unchanged) with the reason for a bad one.
  bool SeedFromJson(const nlohmann::json& seed, std::string* error = nullptr);

  // The user's mails as they stand now (the first mails when the user has not been seen yet).
  nlohmann::json Mails(const std::string& userId);
  std::vector<MailAction> MailActions() const;
  std::vector<ScorePost> ScorePosts() const;
  std::vector<ClaimRecord> Claims() const;

 private:
  struct Player {
    std::string userId;
    std::string userName;
    std::string avatar;
    std::string countryCode;
    std::string country;
  };
  struct RankingEvent {
    nlohmann::json fields;  // what the event list answers
    int rankingType = 0;
    double minRating = 0;
    bool finished = false;
    std::map<std::string, std::int64_t> scores;
    std::set<std::string> claimedBy;
  };
  struct Season {
    nlohmann::json fields;
    std::map<std::string, std::int64_t> scores;
  };
  struct UserState {
    nlohmann::json mails = nlohmann::json::array();
    std::set<std::string> activated;
  };
  struct State {
    nlohmann::json firstMails = nlohmann::json::array();
    std::map<std::string, nlohmann::json> userMails;
    std::map<std::string, nlohmann::json> triggers;
    std::map<std::string, Player> players;  // board players and SDK users
    std::map<std::string, std::int64_t> globalScores;
    std::vector<RankingEvent> events;
    std::vector<Season> seasons;
    int limit = 100;
    std::map<std::string, UserState> users;
  };

  static State Parse(const nlohmann::json& seed);
  UserState& User(const std::string& userId);
  Player PlayerOf(const std::string& userId) const;
  RankingEvent* FindEvent(const std::string& id, int rankingType);
  // Rows "userId|userName|avatar|score" best first; the user's own row ends in "|me".
  std::vector<std::string> RankingRows(const std::map<std::string, std::int64_t>& scores, const std::string& self,
                                       size_t count) const;
  // The leaderboard answer of these scores for the user (country: only players of the user's country).
  nlohmann::json Board(const std::map<std::string, std::int64_t>& scores, const std::string& self,
                       bool sameCountry) const;

  Reply HandleMailCount(const std::string& user);
  Reply HandleMailNumber(const std::string& user);
  Reply HandleMails(const std::string& user, const Call& call);
  Reply HandleReadMail(const std::string& user, const std::string& mailId);
  Reply HandleProcessInput(const std::string& user, const std::string& mailId, const Call& call);
  Reply HandleActivated(const std::string& user, const std::string& triggerPoint);
  Reply HandleRankingEvents(const std::string& user, const Call& call);
  Reply HandleRankingScore(const std::string& user, const Call& call);
  Reply HandleRankingLeaderboard(const std::string& user, const std::string& eventId, const Call& call);
  Reply HandleRankingFinishes(const std::string& user, const Call& call);
  Reply HandleRankingClaim(const std::string& user, const std::string& eventId, const Call& call);
  Reply HandleBoard(const std::string& user, bool sameCountry);
  Reply HandleBoardUpdate(const std::string& user, const Call& call);
  Reply HandleSeasons();
  Reply HandleSeasonBoard(const std::string& user, const Call& call);
  Reply HandleSeasonUpdate(const std::string& user, const Call& call);

  CoreService& core_;
  mutable std::mutex mutex_;
  State state_;
  KeptRecords<MailAction> mailActions_;
  KeptRecords<ScorePost> scorePosts_;
  KeptRecords<ClaimRecord> claims_;
};

}  // namespace backend
