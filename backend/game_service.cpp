/*
 * Answers the mail, ranking, leaderboard and season calls of a logged-in user from state held in
 * memory. SeedFromJson parses a whole document into a fresh State and swaps it in; after that the
 * handlers read and change it in place. Each route first turns the call's token into a user id, so
 * a handler acts for the token's owner. Handlers take mutex_ themselves, while User, PlayerOf,
 * FindEvent, RankingRows and Board take no lock and rely on the caller holding it. Ranks are not
 * stored: they are sorted out of the score maps whenever an answer needs them.
 */
#include "backend/game_service.h"

#include <algorithm>
#include <stdexcept>

namespace backend {

namespace {

using Json = nlohmann::json;

// The prefixes end in a slash so that After leaves just the last part: "/api/mail/read/m1" gives
// "m1". Each must stay in step with its wildcard route in the constructor.
constexpr const char* kMailRead = "/api/mail/read/";
constexpr const char* kMailInput = "/api/mail/processInput/";
constexpr const char* kMailActivated = "/api/mail/activated/";
constexpr const char* kRankingLeaderboard = "/api/sdk/ranking/leaderboard/";
constexpr const char* kRankingClaim = "/api/sdk/ranking/claim/";

// The start of the path is not compared with the prefix; callers pass paths that a wildcard route
// matched. A path shorter than the prefix makes substr throw.
std::string After(const std::string& path, std::string_view prefix) { return path.substr(prefix.size()); }

// A missing key and a value of another type both give "", so an id written as the number 5 reads
// as empty and is then refused by the id checks.
std::string Text(const Json& object, const char* key) {
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A mail with every field the client reads, defaults filled in.
Json MailOf(const Json& seed) {
  if (!seed.is_object()) throw std::invalid_argument("a mail must be an object");
  // value() falls back to its default only when the key is absent: "read": "yes" throws and fails
  // the seed, whereas a wrong type in a Text field just becomes "". Since every key is filled
  // here, the handlers can index a mail without testing for it.
  Json mail = {{"id", Text(seed, "id")},
               {"title", Text(seed, "title")},
               {"body", Text(seed, "body")},
               {"type", seed.value("type", 1)},
               {"reward", Text(seed, "reward")},
               {"link", Text(seed, "link")},
               {"createdAt", seed.value("createdAt", std::int64_t{0})},
               {"read", seed.value("read", false)},
               {"used", seed.value("used", false)},
               {"metaData", Text(seed, "metaData")}};
  // The read and input calls find a mail by its id, so one without an id could not be addressed.
  if (mail["id"].get<std::string>().empty()) throw std::invalid_argument("a mail needs an id");
  return mail;
}

// One bad mail throws and so refuses the whole list.
Json MailsOf(const Json& list) {
  if (!list.is_array()) throw std::invalid_argument("mails must be an array");
  Json mails = Json::array();
  for (const Json& mail : list) mails.push_back(MailOf(mail));
  return mails;
}

// Null means no scores, which is what Parse passes when the key is absent. A score that is not a
// number throws; a fractional one such as 3.7 is cut to 3.
std::map<std::string, std::int64_t> ScoresOf(const Json& object) {
  std::map<std::string, std::int64_t> scores;
  if (object.is_null()) return scores;
  if (!object.is_object()) throw std::invalid_argument("scores must be an object of user id to score");
  for (const auto& [user, score] : object.items()) scores[user] = score.get<std::int64_t>();
  return scores;
}

// The bands keep the seed's order, which decides between overlapping ones in RewardFor.
Json RewardsOf(const Json& list) {
  Json rewards = Json::array();
  if (list.is_null()) return rewards;
  if (!list.is_array()) throw std::invalid_argument("rewards must be an array");
  for (const Json& band : list) rewards.push_back({{"topRange", Text(band, "topRange")}, {"reward", Text(band, "reward")}});
  return rewards;
}

// The reward of the band holding `rank`, "" when none does.
std::string RewardFor(const Json& rewards, std::int64_t rank) {
  // Both ends of a band count: "1|3" holds ranks 1, 2 and 3. With "1|3" listed before "1|10", rank
  // 2 gets the first band's reward and rank 5 the second's.
  for (const Json& band : rewards) {
    const std::string range = band["topRange"];
    const auto bar = range.find('|');
    if (bar == std::string::npos) continue;
    // stol throws when a side holds no number, as in "4|". Such a band is passed over and the
    // search goes on with the next.
    try {
      const long first = std::stol(range.substr(0, bar));
      const long last = std::stol(range.substr(bar + 1));
      if (rank >= first && rank <= last) return band["reward"];
    } catch (const std::exception&) {
    }
  }
  return std::string();
}

// User ids best score first (ties by id).
std::vector<std::pair<std::string, std::int64_t>> Ranked(const std::map<std::string, std::int64_t>& scores) {
  std::vector<std::pair<std::string, std::int64_t>> ranked(scores.begin(), scores.end());
  // The map yields ids in ascending order and the stable sort keeps that order among equals: a=5,
  // b=9, c=5 gives b, a, c. An unstable sort could order ties differently and so shift ranks.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
  return ranked;
}

// Ranks start at 1 and 0 means the user has no entry; callers test for rank > 0. Tied users still
// get different ranks, following their order in the list.
std::int64_t RankOf(const std::vector<std::pair<std::string, std::int64_t>>& ranked, const std::string& user) {
  for (size_t i = 0; i < ranked.size(); ++i) {
    if (ranked[i].first == user) return static_cast<std::int64_t>(i + 1);
  }
  return 0;
}

}  // namespace

GameService::GameService(StandInServer& server, CoreService& core) : core_(core) {
  // Every endpoint needs a valid token; the user it names owns the state the endpoint reads or changes.
  auto route = [this, &server](const char* method, const char* path, auto handle) {
    // The stored handler captures this, so the service must stay at the same address for as long
    // as the server may call its routes.
    server.Route(method, path, [this, handle](const Call& call) {
      const std::optional<std::string> user = core_.UserOf(call);
      if (!user) return Reply::Error(401, "Unauthorized");
      return handle(*user, call);
    });
  };
  route("GET", "/api/mail/count/all", [this](const std::string& u, const Call&) { return HandleMailCount(u); });
  route("GET", "/api/mail/mailnumber", [this](const std::string& u, const Call&) { return HandleMailNumber(u); });
  route("GET", "/api/mail/all", [this](const std::string& u, const Call& c) { return HandleMails(u, c); });
  // The read, processInput and activated calls here and the ranking claim below change state
  // although they are GETs, so fetching one of them is not a neutral act.
  route("GET", "/api/mail/read/*",
        [this](const std::string& u, const Call& c) { return HandleReadMail(u, After(c.path, kMailRead)); });
  route("GET", "/api/mail/processInput/*",
        [this](const std::string& u, const Call& c) { return HandleProcessInput(u, After(c.path, kMailInput), c); });
  route("GET", "/api/mail/activated/*",
        [this](const std::string& u, const Call& c) { return HandleActivated(u, After(c.path, kMailActivated)); });
  route("GET", "/api/sdk/ranking/events", [this](const std::string& u, const Call& c) { return HandleRankingEvents(u, c); });
  route("POST", "/api/sdk/ranking/updatescore",
        [this](const std::string& u, const Call& c) { return HandleRankingScore(u, c); });
  route("POST", "/api/sdk/ranking/leaderboard/*", [this](const std::string& u, const Call& c) {
    return HandleRankingLeaderboard(u, After(c.path, kRankingLeaderboard), c);
  });
  route("GET", "/api/sdk/ranking/finishes",
        [this](const std::string& u, const Call& c) { return HandleRankingFinishes(u, c); });
  route("GET", "/api/sdk/ranking/claim/*", [this](const std::string& u, const Call& c) {
    return HandleRankingClaim(u, After(c.path, kRankingClaim), c);
  });
  route("GET", "/api/leaderboard/global", [this](const std::string& u, const Call&) { return HandleBoard(u, false); });
  route("GET", "/api/leaderboard/country", [this](const std::string& u, const Call&) { return HandleBoard(u, true); });
  route("POST", "/api/leaderboard/update", [this](const std::string& u, const Call& c) { return HandleBoardUpdate(u, c); });
  // The season list is the same for every user, but the call still needs a valid token.
  route("GET", "/api/leaderboardseason/events", [this](const std::string&, const Call&) { return HandleSeasons(); });
  route("GET", "/api/leaderboardseason/leaderboard",
        [this](const std::string& u, const Call& c) { return HandleSeasonBoard(u, c); });
  route("POST", "/api/leaderboardseason/update",
        [this](const std::string& u, const Call& c) { return HandleSeasonUpdate(u, c); });
}

// Works only on the seed and a local State, so a throw halfway leaves the live state as it was.
GameService::State GameService::Parse(const Json& seed) {
  if (!seed.is_object()) throw std::invalid_argument("the seed must be a JSON object");
  State state;
  if (seed.contains("mails")) state.firstMails = MailsOf(seed["mails"]);
  // Each list is held while it is walked (a temporary's items() would dangle).
  const Json userMails = seed.value("userMails", Json::object());
  const Json triggers = seed.value("triggers", Json::object());
  const Json players = seed.value("players", Json::array());
  const Json users = seed.value("users", Json::object());
  const Json events = seed.value("events", Json::array());
  const Json seasons = seed.value("seasons", Json::array());
  for (const auto& [user, mails] : userMails.items()) state.userMails[user] = MailsOf(mails);
  for (const auto& [point, mails] : triggers.items()) state.triggers[point] = MailsOf(mails);
  // Shared by "players" and "users". It sets every field, so a later entry for the same id
  // replaces the earlier one whole, blanking what it leaves out.
  auto readPlayer = [&state](const std::string& id, const Json& p) {
    Player& player = state.players[id];
    player.userId = id;
    player.userName = Text(p, "userName");
    player.avatar = Text(p, "avatar");
    player.countryCode = Text(p, "countryCode");
    player.country = Text(p, "country");
  };
  for (const Json& p : players) {
    const std::string id = Text(p, "userId");
    if (id.empty()) throw std::invalid_argument("a player needs a userId");
    readPlayer(id, p);
    // Every listed player joins the global board, with 0 when no score is given.
    state.globalScores[id] = p.value("score", std::int64_t{0});
  }
  // These entries get a profile but no score, so they do not appear on the global board by being
  // listed. They run after "players": an id in both takes its names and country from here and
  // keeps its score from there.
  for (const auto& [id, p] : users.items()) readPlayer(id, p);
  // Caps the rows of the boards and of the type 1 ranking leaderboard; Board also sends it to the
  // client.
  state.limit = seed.value("limit", 100);
  for (const Json& e : events) {
    RankingEvent event;
    event.rankingType = e.value("rankingType", 2);
    if (event.rankingType != 1 && event.rankingType != 2) throw std::invalid_argument("rankingType must be 1 or 2");
    event.minRating = e.value("minRating", 0.0);
    event.finished = e.value("finished", false);
    event.scores = ScoresOf(e.value("scores", Json()));
    // fields is sent to the client exactly as it stands. The scores, the finished flag, the
    // minimum rating and the type are kept beside it so that they do not go out with it.
    event.fields = {{"id", Text(e, "id")},
                    {"scoreType", Text(e, "scoreType")},
                    {"eventType", e.value("eventType", 0)},
                    {"endTime", e.value("endTime", std::int64_t{0})},
                    {"endClaimTime", e.value("endClaimTime", std::int64_t{0})},
                    {"milestones", Text(e, "milestones")},
                    {"rewards", RewardsOf(e.value("rewards", Json()))}};
    // Only type 2 events are looked up by trigger point, so type 1 events go out without the key.
    if (event.rankingType == 2) event.fields["triggerPoint"] = Text(e, "triggerPoint");
    // Only an empty id is refused. FindEvent matches id and type together, so a type 1 and a type
    // 2 event may share an id; within one type the first listed is found.
    if (Text(e, "id").empty()) throw std::invalid_argument("an event needs an id");
    state.events.push_back(std::move(event));
  }
  for (const Json& s : seasons) {
    Season season;
    season.scores = ScoresOf(s.value("scores", Json()));
    season.fields = {{"id", Text(s, "id")},
                     {"scoreType", Text(s, "scoreType")},
                     {"eventType", s.value("eventType", 0)},
                     {"endTime", s.value("endTime", std::int64_t{0})},
                     {"endClaimTime", s.value("endClaimTime", std::int64_t{0})},
                     {"rewards", RewardsOf(s.value("rewards", Json()))}};
    if (Text(s, "id").empty()) throw std::invalid_argument("a season needs an id");
    state.seasons.push_back(std::move(season));
  }
  return state;
}

// Parsing is done before the lock is taken, so a bad seed changes nothing and calls are not held
// up meanwhile. A good seed replaces everything in state_, including inboxes, activated triggers
// and claims made; the recorded actions, score posts and claims lie outside it and remain. error
// may be null.
bool GameService::SeedFromJson(const Json& seed, std::string* error) {
  try {
    State state = Parse(seed);
    std::lock_guard lock(mutex_);
    state_ = std::move(state);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = std::string("bad seed: ") + e.what();
    return false;
  }
}

// Creates the user's state on first use: a copy of the common mails, followed by the user's own.
// Being copies, they can be marked read or used without touching another user's inbox. The
// reference points into state_, so it must not be used after the lock is released.
GameService::UserState& GameService::User(const std::string& userId) {
  auto [it, made] = state_.users.try_emplace(userId);
  if (made) {
    it->second.mails = state_.firstMails;
    if (auto own = state_.userMails.find(userId); own != state_.userMails.end()) {
      for (const Json& mail : own->second) it->second.mails.push_back(mail);
    }
  }
  return it->second;
}

// An id without a profile still gets a usable Player: the id fills its first two fields and the
// rest stay empty. Scores posted by users the seed does not know can therefore be shown.
GameService::Player GameService::PlayerOf(const std::string& userId) const {
  if (auto it = state_.players.find(userId); it != state_.players.end()) return it->second;
  return Player{userId, userId, "", "", ""};
}

// Not const, because looking at an inbox for the first time creates it. The return value is a
// copy, made before the lock is released.
nlohmann::json GameService::Mails(const std::string& userId) {
  std::lock_guard lock(mutex_);
  return User(userId).mails;
}

std::vector<MailAction> GameService::MailActions() const {
  std::lock_guard lock(mutex_);
  return mailActions_.Snapshot();
}

std::vector<ScorePost> GameService::ScorePosts() const {
  std::lock_guard lock(mutex_);
  return scorePosts_.Snapshot();
}

std::vector<ClaimRecord> GameService::Claims() const {
  std::lock_guard lock(mutex_);
  return claims_.Snapshot();
}

// Mails.

Reply GameService::HandleMailCount(const std::string& user) {
  std::lock_guard lock(mutex_);
  const Json& mails = User(user).mails;
  const auto unread = std::count_if(mails.begin(), mails.end(), [](const Json& m) { return !m["read"].get<bool>(); });
  return Reply::Text(std::to_string(unread));
}

Reply GameService::HandleMailNumber(const std::string& user) {
  std::lock_guard lock(mutex_);
  // All five keys are set up front, so a kind without unread mail is sent as 0 rather than left
  // out.
  Json number = {{"Normal", 0}, {"Reward", 0}, {"OpenLink", 0}, {"Input", 0}, {"Total", 0}};
  // Type numbers index this table directly; the empty first entry makes 1 land on "Normal" and 4
  // on "Input".
  static const char* kKinds[] = {"", "Normal", "Reward", "OpenLink", "Input"};
  for (const Json& mail : User(user).mails) {
    if (mail["read"].get<bool>()) continue;
    const int type = mail["type"].get<int>();
    // An unread mail of another type, say 7, counts in Total alone, so Total can be larger than
    // the four kinds together.
    if (type >= 1 && type <= 4) number[kKinds[type]] = number[kKinds[type]].get<int>() + 1;
    number["Total"] = number["Total"].get<int>() + 1;
  }
  return Reply::Json(200, number.dump());
}

Reply GameService::HandleMails(const std::string& user, const Call& call) {
  // Only the presence of lang matters; its value does not change the answer.
  if (!call.HasParam("lang")) return Reply::Error(400, "lang is required");
  std::lock_guard lock(mutex_);
  return Reply::Json(200, User(user).mails.dump());
}

Reply GameService::HandleReadMail(const std::string& user, const std::string& mailId) {
  std::lock_guard lock(mutex_);
  // Recorded before the search, so attempts on unknown mail ids show up in MailActions too.
  mailActions_.push_back({user, "read", mailId, ""});
  for (Json& mail : User(user).mails) {
    if (mail["id"] == mailId) {
      // Reading a mail again changes nothing and answers "1" again.
      mail["read"] = true;
      return Reply::Text("1");
    }
  }
  return Reply::Text("0");
}

Reply GameService::HandleProcessInput(const std::string& user, const std::string& mailId, const Call& call) {
  const std::string value = call.Param("inputValue");
  std::lock_guard lock(mutex_);
  mailActions_.push_back({user, "input", mailId, value});
  for (Json& mail : User(user).mails) {
    if (mail["id"] != mailId) continue;
    // Input is taken once, and only by a mail of type 4; a second try finds used set and gets "0".
    // A parameter that is present but empty is accepted, a missing one is not.
    if (mail["type"] != 4 || mail["used"].get<bool>() || !call.HasParam("inputValue")) return Reply::Text("0");
    mail["used"] = true;
    // Answering a mail also takes it out of the unread counts, and the input replaces any seeded
    // metaData.
    mail["read"] = true;
    mail["metaData"] = value;
    return Reply::Text("1");
  }
  return Reply::Text("0");
}

Reply GameService::HandleActivated(const std::string& user, const std::string& triggerPoint) {
  std::lock_guard lock(mutex_);
  mailActions_.push_back({user, "trigger", triggerPoint, ""});
  auto trigger = state_.triggers.find(triggerPoint);
  if (trigger == state_.triggers.end()) return Reply::Text("0");
  UserState& state = User(user);
  // insert reports true only the first time, so the trigger's mails are added once per user. Later
  // calls still answer "1" but leave the inbox alone.
  if (state.activated.insert(triggerPoint).second) {
    for (const Json& mail : trigger->second) state.mails.push_back(mail);
  }
  return Reply::Text("1");
}

// Ranking events.

GameService::RankingEvent* GameService::FindEvent(const std::string& id, int rankingType) {
  // The pointer leads into state_.events and is good only while the lock is held, as a new seed
  // replaces that vector.
  for (RankingEvent& event : state_.events) {
    if (event.rankingType == rankingType && event.fields["id"] == id) return &event;
  }
  return nullptr;
}

// A row reads id|name|avatar|score, with "|me" added to the caller's own, for instance
// "u1|Kit|pic|50|me". A caller ranked below count has no row at all.
std::vector<std::string> GameService::RankingRows(const std::map<std::string, std::int64_t>& scores,
                                                  const std::string& self, size_t count) const {
  std::vector<std::string> rows;
  for (const auto& [id, score] : Ranked(scores)) {
    if (rows.size() >= count) break;
    const Player player = PlayerOf(id);
    std::string row = id + "|" + player.userName + "|" + player.avatar + "|" + std::to_string(score);
    if (id == self) row += "|me";
    rows.push_back(std::move(row));
  }
  return rows;
}

Reply GameService::HandleRankingEvents(const std::string&, const Call& call) {
  const std::string type = call.Param("rankingType");
  std::lock_guard lock(mutex_);
  // Type 2 answers a single object, the first unfinished event at that trigger point, or an empty
  // body. Type 1 answers an array, which is empty when nothing fits.
  if (type == "2") {
    const std::string point = call.Param("triggerPoint");
    for (const RankingEvent& event : state_.events) {
      if (event.rankingType == 2 && !event.finished && event.fields["triggerPoint"] == point) {
        return Reply::Json(200, event.fields.dump());
      }
    }
    return Reply::Text("");
  }
  if (type == "1") {
    double rating = 0;
    try {
      rating = std::stod(call.Param("ratingPoint"));
    } catch (const std::exception&) {
      return Reply::Error(400, "ratingPoint must be a number");
    }
    Json list = Json::array();
    for (const RankingEvent& event : state_.events) {
      // The minimum itself qualifies: with minRating 1200, a rating of 1200 sees the event and
      // 1199.5 does not.
      if (event.rankingType == 1 && !event.finished && rating >= event.minRating) list.push_back(event.fields);
    }
    return Reply::Json(200, list.dump());
  }
  return Reply::Error(400, "rankingType must be 1 or 2");
}

Reply GameService::HandleRankingScore(const std::string& user, const Call& call) {
  // With exceptions turned off, malformed JSON gives a discarded value, which is not an object and
  // so gets the same 400 as a wrong shape.
  const Json body = Json::parse(call.body, nullptr, false);
  // contains must come before the indexing, since reading an absent key of a const object is
  // undefined. The type tests keep the conversions below from throwing and refuse a score like
  // 12.5.
  if (!body.is_object() || !body.contains("eventId") || !body["eventId"].is_string() ||
      !body.contains("score") || !body["score"].is_number_integer()) {
    return Reply::Error(400, "Expected {eventId, score}");
  }
  std::lock_guard lock(mutex_);
  const std::string eventId = body["eventId"];
  const std::int64_t score = body["score"];
  scorePosts_.push_back({user, "progress", eventId, score});
  RankingEvent* event = FindEvent(eventId, 2);
  if (!event || event->finished) return Reply::Text("0");
  // The latest score replaces the earlier one even when lower; the global and season updates keep
  // the best instead.
  event->scores[user] = score;
  return Reply::Text("1");
}

Reply GameService::HandleRankingLeaderboard(const std::string& user, const std::string& eventId, const Call& call) {
  std::int64_t score = 0;
  // The score comes from a call parameter, not the body. Text that does not start with a number,
  // or one too large for 64 bits, is refused before anything is recorded.
  try {
    score = std::stoll(call.Param("score"));
  } catch (const std::exception&) {
    return Reply::Error(400, "score must be a number");
  }
  std::lock_guard lock(mutex_);
  scorePosts_.push_back({user, "timeline", eventId, score});
  RankingEvent* event = FindEvent(eventId, 1);
  if (!event) return Reply::Error(404, "No event " + eventId);
  // A finished event keeps its final scores, yet the caller still receives the rows.
  if (!event->finished) event->scores[user] = score;
  return Reply::Json(200, Json(RankingRows(event->scores, user, static_cast<size_t>(state_.limit))).dump());
}

Reply GameService::HandleRankingFinishes(const std::string& user, const Call& call) {
  const int type = call.Param("rankingType") == "1" ? 1 : call.Param("rankingType") == "2" ? 2 : 0;
  // An absent or different rankingType is refused here, while the claim call treats anything but
  // "1" as type 2.
  if (type == 0) return Reply::Error(400, "rankingType must be 1 or 2");
  std::lock_guard lock(mutex_);
  Json list = Json::array();
  for (const RankingEvent& event : state_.events) {
    if (event.rankingType != type || !event.finished) continue;
    // A user without a score gets rank 0; the event is still listed, with an empty reward.
    const std::int64_t rank = RankOf(Ranked(event.scores), user);
    // The reward is shown only until it is claimed, while the rank stays visible afterwards. The
    // top rows stop at 10 whatever the seed's limit is.
    list.push_back({{"id", event.fields["id"]},
                    {"top", rank},
                    {"reward", rank > 0 && !event.claimedBy.count(user) ? RewardFor(event.fields["rewards"], rank) : ""},
                    {"milestones", event.fields["milestones"]},
                    {"topPlayerRawDatas", RankingRows(event.scores, user, 10)}});
  }
  return Reply::Json(200, list.dump());
}

Reply GameService::HandleRankingClaim(const std::string& user, const std::string& eventId, const Call& call) {
  const int type = call.Param("rankingType") == "1" ? 1 : 2;
  std::lock_guard lock(mutex_);
  RankingEvent* event = FindEvent(eventId, type);
  bool granted = false;
  if (event && event->finished && !event->claimedBy.count(user)) {
    const std::int64_t rank = RankOf(Ranked(event->scores), user);
    // The claim is marked only when there is something to give. With the single band "1|3", a user
    // at rank 4 gets "0" and is not entered in claimedBy.
    if (rank > 0 && !RewardFor(event->fields["rewards"], rank).empty()) granted = event->claimedBy.insert(user).second;
  }
  // Refused claims are recorded as well, with granted false.
  claims_.push_back({user, eventId, type, granted});
  return Reply::Text(granted ? "1" : "0");
}

// Leaderboards and seasons.

nlohmann::json GameService::Board(const std::map<std::string, std::int64_t>& scores, const std::string& self,
                                  bool sameCountry) const {
  const Player me = PlayerOf(self);
  std::vector<std::pair<std::string, std::int64_t>> ranked = Ranked(scores);
  if (sameCountry) {
    // Filtering comes before ranking, so the rank is the place within the country: behind 90 from
    // another country and 80 from the same one, a caller with 70 is third globally and second
    // here.
    std::erase_if(ranked, [&](const auto& entry) { return PlayerOf(entry.first).countryCode != me.countryCode; });
  }
  Json rows = Json::array();
  for (const auto& [id, score] : ranked) {
    // The limit cuts the rows only. The rank below is taken from the full list, so a caller
    // outside the shown rows still learns their place.
    if (rows.size() >= static_cast<size_t>(state_.limit)) break;
    const Player p = PlayerOf(id);
    std::string row = p.countryCode + "|" + p.country + "|" + id + "|" + p.userName + "|" + p.avatar + "|" +
                      std::to_string(score);
    // The caller's own row is marked with "|0" here, not with "|me" as in RankingRows.
    if (id == self) row += "|0";
    rows.push_back(std::move(row));
  }
  // A caller with no score yet gets score 0 and rank 0.
  const auto own = scores.find(self);
  return {{"username", me.userName},
          {"avatar", me.avatar},
          {"score", own == scores.end() ? 0 : own->second},
          {"rank", RankOf(ranked, self)},
          {"limit", state_.limit},
          {"leaderboard", std::move(rows)}};
}

Reply GameService::HandleBoard(const std::string& user, bool sameCountry) {
  std::lock_guard lock(mutex_);
  return Reply::Json(200, Board(state_.globalScores, user, sameCountry).dump());
}

Reply GameService::HandleBoardUpdate(const std::string& user, const Call& call) {
  const Json body = Json::parse(call.body, nullptr, false);
  // A bad body answers "0" with no error status and leaves no score post.
  if (!body.is_object() || !body.contains("score") || !body["score"].is_number_integer()) return Reply::Text("0");
  std::lock_guard lock(mutex_);
  const std::int64_t score = body["score"];
  scorePosts_.push_back({user, "global", "", score});
  // Indexing creates a missing entry at 0 and the larger value is kept: 50 followed by 30 stays
  // 50, and a first score of -5 is stored as 0.
  std::int64_t& best = state_.globalScores[user];
  best = std::max(best, score);
  return Reply::Text("1");
}

Reply GameService::HandleSeasons() {
  std::lock_guard lock(mutex_);
  Json list = Json::array();
  for (const Season& season : state_.seasons) list.push_back(season.fields);
  return Reply::Json(200, list.dump());
}

Reply GameService::HandleSeasonBoard(const std::string& user, const Call& call) {
  const std::string eventId = call.Param("eventId");
  std::lock_guard lock(mutex_);
  for (const Season& season : state_.seasons) {
    // Seasons use the same board layout as the global one, without the country filter.
    if (season.fields["id"] == eventId) return Reply::Json(200, Board(season.scores, user, false).dump());
  }
  return Reply::Error(404, "No season " + eventId);
}

Reply GameService::HandleSeasonUpdate(const std::string& user, const Call& call) {
  const Json body = Json::parse(call.body, nullptr, false);
  if (!body.is_object() || !body.contains("eventId") || !body["eventId"].is_string() || !body.contains("score") ||
      !body["score"].is_number_integer()) {
    return Reply::Text("0");
  }
  std::lock_guard lock(mutex_);
  const std::string eventId = body["eventId"];
  const std::int64_t score = body["score"];
  // Recorded before the season is looked up, so posts to unknown seasons are kept as well.
  scorePosts_.push_back({user, "season", eventId, score});
  for (Season& season : state_.seasons) {
    if (season.fields["id"] != eventId) continue;
    // Keeps the best score, as the global update does; a user new to the season starts from 0.
    std::int64_t& best = season.scores[user];
    best = std::max(best, score);
    return Reply::Text("1");
  }
  return Reply::Text("0");
}

}  // namespace backend
