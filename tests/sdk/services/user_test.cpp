/*
 * Tests setting and reading user properties and the invite count. A set made while logged in and
 * online is sent at once; otherwise its values are merged into a queue, and one waiting sender
 * sends them when login and network are both there. The tests switch the token or the network to
 * choose the path, then compare the request bodies and the properties the backend has stored.
 * Reads report through callbacks, so they step the engine until one has fired.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "sdk/users/qev_user.h"
#include "tests/sdk/services/services_fixture.h"

namespace qev::testing {
namespace {

using backend::Script;
using backend::UserService;
using Json = nlohmann::ordered_json;

class UserTest : public ServicesTest {
 protected:
  // Returns the set requests' bodies in order of arrival. The ordered JSON type compares objects
  // member by member in sequence, so the tests also check the order of the properties.
  std::vector<Json> SetBodies() {
    std::vector<Json> out;
    for (const auto& request : standIn.server().Requests(UserService::kSetPath)) out.push_back(Json::parse(request.call.body));
    return out;
  }
  // The backend builds its user id from the device id, which lets a test look up the stored
  // properties. It needs a client that has logged in.
  std::string UserId() { return "user-" + client->GetLoginInfo().deviceId; }
};

TEST_F(UserTest, ASetWhileLoggedInLeavesAtOnce) {
  LoggedIn();
  QEVUser::SetUserProperties({Property(PropertyPreset::scene, "Main")});
  // A direct send leaves no sender behind, and the queue is checked for leftovers at the end.
  EXPECT_FALSE(QEVUser::HasWaitingSender());
  ASSERT_TRUE(Received(UserService::kSetPath));
  EXPECT_EQ(SetBodies(), (std::vector<Json>{Json{{"scene", "Main"}}}));
  const auto call = standIn.server().Requests(UserService::kSetPath).at(0).call;
  EXPECT_EQ(call.Header("Content-Type"), "application/json");
  EXPECT_EQ(standIn.users().Properties(UserId()), (Json{{"scene", "Main"}}));
  EXPECT_TRUE(QEVUser::QueuedProperties().empty());
}

TEST_F(UserTest, SetsWhileLoggedOutAreMergedIntoOneRequest) {
  QEVCore* c = MakeClient();
  QEVUser::SetUserProperties({Property(PropertyPreset::scene, "Main")});
  QEVUser::SetUserProperties({Property(PropertyPreset::lang, "en"), Property(PropertyPreset::qevid, "ad-1")});
  QEVUser::SetUserProperties({Property(PropertyPreset::scene, "Game")});
  EXPECT_TRUE(QEVUser::HasWaitingSender());
  // Half a second of frames gives the waiting sender the chance to send too early.
  StepFor(0.5f);
  EXPECT_EQ(standIn.server().RequestCount(UserService::kSetPath), 0u);
  ASSERT_TRUE(LogIn(c));
  ASSERT_TRUE(Received(UserService::kSetPath));
  Settle();
  // Three sets became one request. The later scene value replaced the earlier one but kept its
  // place at the front.
  EXPECT_EQ(SetBodies(), (std::vector<Json>{Json{{"scene", "Game"}, {"lang", "en"}, {"qevid", "ad-1"}}}));
  EXPECT_FALSE(QEVUser::HasWaitingSender());

  // Offline again: a new waiting sender sends once the network is back, and only the new value.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  QEVUser::SetUserProperties({Property(PropertyPreset::lang, "vi")});
  StepFor(0.5f);
  // Still only the request from before, so nothing left while the network was away.
  EXPECT_EQ(standIn.server().RequestCount(UserService::kSetPath), 1u);
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_TRUE(Received(UserService::kSetPath, 2));
  Settle();
  // The first send emptied the queue, so scene and qevid are not sent again. The backend merges
  // the new value into what it has stored.
  EXPECT_EQ(SetBodies().back(), (Json{{"lang", "vi"}}));
  EXPECT_EQ(standIn.users().Properties(UserId()), (Json{{"scene", "Game"}, {"lang", "vi"}, {"qevid", "ad-1"}}));
}

TEST_F(UserTest, AValueSentAtOnceIsNotOverwrittenByAnOlderHeldOne) {
  QEVCore* c = LoggedIn();
  const std::string token = c->qevToken.Get();
  // An empty token counts as logged out, so the next set is held for the waiting sender.
  c->qevToken = "";
  QEVUser::SetUserProperties({Property(PropertyPreset::scene, "Old"), Property(PropertyPreset::lang, "en")});
  // Logged in again before the waiting sender's next frame.
  c->qevToken = token;
  // This set goes out directly and must also remove scene from the held values. Otherwise the
  // waiting sender would send "Old" later and overwrite "New".
  QEVUser::SetUserProperties({Property(PropertyPreset::scene, "New")});
  ASSERT_TRUE(Received(UserService::kSetPath, 2));
  Settle();
  auto bodies = SetBodies();
  // The direct request and the held one may arrive in either order, so the bodies are sorted by
  // their text before the comparison.
  std::sort(bodies.begin(), bodies.end(), [](const Json& a, const Json& b) { return a.dump() < b.dump(); });
  EXPECT_EQ(bodies, (std::vector<Json>{Json{{"lang", "en"}}, Json{{"scene", "New"}}}));
}

TEST_F(UserTest, InvalidNamesAndValuesAreDroppedWithTheirErrorLines) {
  LoggedIn();
  engine::LogCapture log;
  QEVUser::SetUserProperties({Property(PropertyPreset::name, "a|b"), Property(PropertyPreset::lang, "en")});
  // Only the entry without a name is dropped. Numbers, booleans and null keep their JSON types on
  // the way to the backend.
  QEVUser::SetUserProperties(QEVUser::PropertyMap{{"", 1}, {"avatar", "ok"}, {"level", 3}, {"flag", true}, {"none", nullptr}});
  // The only value is invalid, which leaves an empty map to send.
  QEVUser::SetUserProperties(QEVUser::PropertyMap{{"name", "x|y"}});
  ASSERT_TRUE(Received(UserService::kSetPath, 3));
  Settle();
  EXPECT_EQ(log.Count("Invalid character in a|b"), 1u);
  EXPECT_EQ(log.Count("Invalid character in x|y"), 1u);
  EXPECT_EQ(log.Count("Property name is null or empty!!"), 1u);
  // Three requests under way at once may arrive in any order.
  auto bodies = SetBodies();
  // Sorted by text, the body starting with avatar comes before lang, and the empty object comes
  // last because a closing brace sorts after a quotation mark.
  std::sort(bodies.begin(), bodies.end(), [](const Json& a, const Json& b) { return a.dump() < b.dump(); });
  EXPECT_EQ(bodies, (std::vector<Json>{Json{{"avatar", "ok"}, {"level", 3}, {"flag", true}, {"none", nullptr}},
                                       Json{{"lang", "en"}}, Json::object()}))
      << "an emptied map still sends the empty object";
}

TEST_F(UserTest, PropertiesAreReadBackWithTheFieldsFilter) {
  LoggedIn();
  QEVUser::SetUserProperties(QEVUser::PropertyMap{{"name", "Ann"}, {"lang", "en"}, {"scene", "Main"}});
  ASSERT_TRUE(Received(UserService::kSetPath));
  // Revenue and purchase counts are not set by the client, so the test gives them to the backend
  // directly.
  standIn.users().SetFacts(UserId(), backend::UserFacts{.iapRevenue = 4.5, .iapCount = 3, .maxIAP = 2, .avgIAP = 1.5});

  std::optional<std::string> text;
  QEVUser::GetProperties(std::vector<PropertyPreset>{PropertyPreset::name, PropertyPreset::lang},
                         [&](const std::string& answer) { text = answer; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return text.has_value(); }));
  EXPECT_EQ(Json::parse(*text)["data"], (Json{{"name", "Ann"}, {"lang", "en"}}));
  const auto requests = standIn.server().Requests(UserService::kPropertiesPath);
  // The presets are joined with commas into one query parameter, and the backend returns just
  // those two properties.
  EXPECT_EQ(requests.at(0).call.Param("fields"), "name,lang");

  std::optional<UserProperties> parsed;
  QEVUser::GetProperties([&](const UserProperties& properties) { parsed.emplace(properties); }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return parsed.has_value(); }));
  // Without a filter the parameter is still sent, but empty, and all three stored properties come
  // back.
  EXPECT_TRUE(standIn.server().Requests(UserService::kPropertiesPath).at(1).call.target.ends_with("fields="));
  ASSERT_TRUE(parsed->data);
  EXPECT_EQ(parsed->data->size(), 3u);
  EXPECT_EQ(parsed->data->at("scene"), "Main");
  EXPECT_EQ(parsed->iapCount, 3);
  EXPECT_DOUBLE_EQ(parsed->iapRevenue, 4.5);
}

TEST_F(UserTest, UnreadablePropertiesReachTheErrorCallbackWith200) {
  LoggedIn();
  // An empty error text means that the wording is left open and only has to be non-empty, as for
  // JSON and type errors.
  struct Case {
    const char* what;
    std::string body;
    bool throwing;
    std::string error;
  } cases[] = {
      {"empty", "", false, "Not Found Data"},
      {"not JSON", "{oops", false, ""},
      {"wrong member type", R"({"iapCount": "three"})", false, ""},
      {"throwing handler", R"({"data": {}})", true, "handler failed"},
  };
  for (const Case& test : cases) {
    standIn.server().ClearScripts();
    standIn.server().AddScript(UserService::kPropertiesPath, Script{.status = 200, .body = test.body});
    std::optional<std::pair<std::int64_t, std::string>> failure;
    QEVUser::GetProperties(
        [&](const UserProperties&) {
          // The body of this case is valid, so parsing succeeds and the failure comes from the
          // handler itself.
          if (test.throwing) throw std::runtime_error("handler failed");
        },
        [&](std::int64_t code, const std::string& error) { failure.emplace(code, error); });
    ASSERT_TRUE(StepUntil([&] { return failure.has_value(); })) << test.what;
    // The request itself succeeded, so the HTTP status 200 is passed as the code even though the
    // answer was of no use.
    EXPECT_EQ(failure->first, 200) << test.what;
    if (!test.error.empty()) {
      EXPECT_EQ(failure->second, test.error) << test.what;
    }
    EXPECT_FALSE(failure->second.empty()) << test.what;
  }
}

TEST_F(UserTest, TheInviteCountIsANumberOrNothing) {
  LoggedIn();
  standIn.users().SetFacts(UserId(), backend::UserFacts{.inviteCount = 7});
  std::vector<int> counts;
  QEVUser::GetInviteCount([&](std::int32_t count) { counts.push_back(count); });
  ASSERT_TRUE(StepUntil([&] { return !counts.empty(); }));
  EXPECT_EQ(counts, (std::vector<int>{7}));
  // The request carries the token the client holds, as a bearer header.
  EXPECT_EQ(standIn.server().Requests(UserService::kInviteCountPath).at(0).call.Header("Authorization"),
            "Bearer " + client->qevToken.Get());

  standIn.server().AddScript(UserService::kInviteCountPath, Script{.status = 200, .body = "abc"});
  QEVUser::GetInviteCount([&](std::int32_t count) { counts.push_back(count); });
  QEVUser::GetInviteCount([](std::int32_t) { throw std::runtime_error("ignored"); });
  // The call has no error callback to wait for, so the test waits until all three requests were
  // received and then settles.
  ASSERT_TRUE(Received(UserService::kInviteCountPath, 3));
  Settle();
  // The unreadable answer added nothing; the 7 from the first call is still the only count.
  EXPECT_EQ(counts.size(), 1u);
}

// No client exists here, so the values are dropped at once instead of waiting for a client made
// later.
TEST_F(UserTest, WithoutAClientNothingIsHeldOrSent) {
  QEVUser::SetUserProperties({Property(PropertyPreset::scene, "Main")});
  EXPECT_TRUE(QEVUser::QueuedProperties().empty());
  EXPECT_FALSE(QEVUser::HasWaitingSender());
}

}  // namespace
}  // namespace qev::testing
