/*
 * Drives the static analytics calls against a test backend and checks what arrives: event names,
 * parameter order, and whether an event leaves at once or waits for a batch. Logged-in tests log
 * something, wait with Delivered and read the events back from the backend. Some tests stay logged
 * out and read the client's queues instead, since events wait there until a login. The session
 * tests pause the engine, which sends the report with the measured seconds and the first-session
 * flag. Expected durations follow from how far the engine was stepped.
 */
#include <functional>

#include <gtest/gtest.h>

#include "sdk/analytics/qev_analytics.h"
#include "sdk/analytics/qev_duration.h"
#include "sdk/utilities/text.h"
#include "tests/sdk/services/services_fixture.h"

namespace qev::testing {
namespace {

using analytics::AdActionType;
using analytics::AdPlatform;
using analytics::AdType;
using analytics::EventType;
using analytics::FlowType;
using analytics::LevelTrackingStatus;
using analytics::TaskQuestStatus;

class AnalyticsTest : public ServicesTest {
 protected:
  // Every event leaves on its own.
  QEVCore* LoggedInOneByOne() {
    backend::LoginSettings settings;
    // With a batch size of 1 a single batch-kind event already fills its batch, so a test can
    // count deliveries one event at a time.
    settings.logBatchSize = 1;
    return LoggedIn(settings);
  }
};

TEST_F(AnalyticsTest, TypedLogsSendTheirParametersInOrderAfterTimeAndVersion) {
  // Each call has its own signature, so a case wraps it in a lambda. The short distinct values
  // expose swapped arguments: LevelLog takes group, user type, subgroup ("g", "u", "s"), but the
  // event lists group, subgroup, user type. Level and task statuses travel as names, while the ad
  // type, ad action and flow type travel as numbers. Counter items with the same name are summed
  // at the place of the first one, so a=1, b=2, a=3 gives a=4, b=2. Play time is cut to whole
  // seconds, 59.99 to "59".
  struct Case {
    const char* event;
    std::function<void()> log;
    Pairs expected;
  } cases[] = {
      {"level_log", [] { QEVAnalytics::LevelLog("5", LevelTrackingStatus::win, 42, "g", "u", "s"); },
       {{"currentLevel", "5"}, {"levelStatus", "win"}, {"duration", "42"}, {"group", "g"}, {"subGroup", "s"}, {"userType", "u"}}},
      {"level_log_for_mini_game",
       [] { QEVAnalytics::LevelLogForMiniGame("mg", "1_2_1", LevelTrackingStatus::lose, 7, "g", "u", "s", "m"); },
       {{"gameName", "mg"}, {"mainLevel", "m"}, {"levelName", "1_2_1"}, {"levelStatus", "lose"}, {"duration", "7"},
        {"group", "g"}, {"subGroup", "s"}, {"userType", "u"}}},
      {"task_quest_log", [] { QEVAnalytics::TaskQuestLog("3", "q_1", 2, TaskQuestStatus::candone, 240, "g", "u", "s"); },
       {{"targetLevel", "3"}, {"taskName", "q_1"}, {"taskPriority", "2"}, {"status", "candone"}, {"duration", "240"},
        {"group", "g"}, {"subGroup", "s"}, {"userType", "u"}}},
      {"ad_impression_log",
       [] { QEVAnalytics::AdImpressionLog("2", AdPlatform::Applovin, "facebook", "rewarded_video", 0.018829, "A", "2", ""); },
       {{"targetLevel", "2"}, {"adPlatform", "Applovin"}, {"adSource", "facebook"}, {"adType", "rewarded_video"},
        {"value", "0.018829"}, {"group", "A"}, {"subGroup", ""}, {"userType", "2"}}},
      {"ads_log", [] { QEVAnalytics::AdsLog("4", AdType::videoReward, "hint_button", "g", "u", AdActionType::view, "s"); },
       {{"targetLevel", "4"}, {"adType", "2"}, {"adWhere", "hint_button"}, {"group", "g"}, {"subGroup", "s"}, {"userType", "u"},
        {"actionType", "3"}}},
      {"resource_log", [] { QEVAnalytics::ResourceLog("1", FlowType::spend, "gem", "map_1", "shop", -5, "g", "u", "s"); },
       {{"targetLevel", "1"}, {"flowType", "2"}, {"currency", "gem"}, {"source", "map_1"}, {"sourceDetail", "shop"},
        {"amount", "-5"}, {"group", "g"}, {"subGroup", "s"}, {"userType", "u"}}},
      {"funnel_log", [] { QEVAnalytics::FunnelLog("tutorial_funnel", 3, "step 3", "A", "sg", "ut"); },
       {{"funnelName", "tutorial_funnel"}, {"actionName", "step 3"}, {"priority", "3"}, {"group", "A"}, {"subGroup", "sg"},
        {"userType", "ut"}}},
      {"counter_log",
       [] { QEVAnalytics::CounterLog({CounterItem("a", 1), CounterItem("b", 2), CounterItem("a", 3)}, "t", "g", "s", "u", "m"); },
       {{"counterType", "t"}, {"group", "g"}, {"subGroup", "s"}, {"userType", "u"}, {"mainLevel", "m"}, {"a", "4"}, {"b", "2"}}},
      {"counter_log", [] { QEVAnalytics::CounterLog({}, "empty", "", "", "", ""); },
       {{"counterType", "empty"}, {"group", ""}, {"subGroup", ""}, {"userType", ""}, {"mainLevel", ""}}},
      {"custom", [] { QEVAnalytics::LogEvent("custom", {Parameter("x", "1"), Parameter("", "dropped"), Parameter("y", "")}); },
       {{"x", "1"}, {"y", ""}}},
      {"time_play_realtime_log", [] { QEVAnalytics::TimePlayRealTimeLog(59.99f); }, {{"duration", "59"}}},
  };
  QEVCore* c = LoggedInOneByOne();
  size_t count = 0;
  for (const Case& test : cases) {
    test.log();
    // Each case adds exactly one event, so waiting for the running count guarantees that the last
    // event in the backend's list belongs to this case.
    ASSERT_TRUE(Delivered(++count)) << test.event;
    const auto events = standIn.core().Events();
    EXPECT_EQ(events.back().name, test.event);
    // Tail checks and strips the two leading parameters, leaving the part that differs from case
    // to case. The comparison covers order as well as content.
    EXPECT_EQ(Tail(events.back()), test.expected) << test.event;
  }
  const auto first = standIn.core().Events().front();
  const std::optional<std::int64_t> ticks = TryParseInt64(first.parameters[0].second);
  ASSERT_TRUE(ticks);
  // The tolerance is 600e7 ticks, which is 600 seconds at ten million ticks a second. It compares
  // against the server clock held by the client, not the local one.
  EXPECT_NEAR(static_cast<double>(*ticks), static_cast<double>(ToTicks(c->GetServerUtcTime())), 600e7);
}

// A blank event name or task name refuses the whole event, while a nameless parameter is dropped
// on its own and its event still goes out.
TEST_F(AnalyticsTest, BadNamesAreRefusedWithTheirErrorLines) {
  LoggedInOneByOne();
  engine::LogCapture log;
  QEVAnalytics::LogEvent("  ", {Parameter("x", "1")});
  QEVAnalytics::TaskQuestLog("1", " ", 1, TaskQuestStatus::start);
  QEVAnalytics::LogEvent("kept", {Parameter("", "a"), Parameter("", "b")});
  ASSERT_TRUE(Delivered(1));
  // Delivered only proves that at least one event arrived. Settling gives a wrongly accepted event
  // time to show up before the exact count is checked.
  Settle();
  EXPECT_EQ(DeliveredEvents(), 1u);
  EXPECT_EQ(log.Count("eventName is null or empty!!"), 1u);
  EXPECT_EQ(log.Count("taskName is null or empty!!"), 1u);
  EXPECT_EQ(log.Count("Parameter name is null or empty!!"), 2u);
  // Both parameters of "kept" had empty names, so nothing is left after the time and the version.
  EXPECT_TRUE(Tail(standIn.core().Events().at(0)).empty());
  // The refused call had status start, so it must not have left a running timer under the blank
  // name either.
  EXPECT_FALSE(QEVTaskQuestDuration::GetInstance().Exist(" "));
}

TEST_F(AnalyticsTest, SendNowKindsLeaveAtOnceBatchKindsAtTheBatchSize) {
  QEVCore* c = LoggedIn();
  // Nine events stay one short of the batch of ten that the default login settings ask for.
  for (int i = 0; i < 9; ++i) QEVAnalytics::LevelLog(std::to_string(i), LevelTrackingStatus::win, i);
  QEVAnalytics::FunnelLog("f", 1, "a");
  QEVAnalytics::NotificationLocalClickLog("ch", "7", "d", "t", std::nullopt);
  // Only the funnel log and the notification click can arrive here. Both are send-now kinds and
  // overtake the nine level logs queued before them.
  ASSERT_TRUE(Delivered(2));
  Settle();
  EXPECT_EQ(DeliveredEvents(), 2u);
  EXPECT_EQ(c->requestQueue.Count(), 9u);
  const auto click = EventsNamed("notification_local_click").at(0);
  // A missing push time is sent as an empty value; the parameter itself stays in the event.
  EXPECT_EQ(click.Find("pushTime"), "");
  EXPECT_TRUE(TryParseInt64(click.Find("clickTime").value_or("")));

  // The tenth level log fills the batch and releases all ten, so the total becomes 2 + 10 = 12.
  QEVAnalytics::LevelLog("9", LevelTrackingStatus::win, 9);
  ASSERT_TRUE(Delivered(12));
  const auto levels = EventsNamed("level_log");
  ASSERT_EQ(levels.size(), 10u);
  EXPECT_EQ(levels.front().Find("currentLevel"), "0");
  EXPECT_EQ(levels.back().Find("currentLevel"), "9");
  // One batch for each of the two send-now events and one for the ten level logs.
  EXPECT_EQ(standIn.core().Batches().size(), 3u);
}

TEST_F(AnalyticsTest, TheDefaultTableHasTenRowsAndUnlistedNamesGoByBatch) {
  const auto table = QEVAnalytics::InitEventType();
  EXPECT_EQ(table.size(), 10u);
  for (const char* now : {"funnel_log", "counter_log", "notification_local_click"}) EXPECT_EQ(table.at(now), EventType::SendNow) << now;
  EXPECT_EQ(table.at("session_time_log"), EventType::SendBatch);
  EXPECT_FALSE(table.contains("time_play_realtime_log"));

  // Without a login nothing is sent, so each event stays in the queue its kind selected and can be
  // inspected there.
  QEVCore* c = MakeClient();
  EXPECT_EQ(c->EventTypes(), table);
  QEVAnalytics::LogEvent("unlisted", {});
  QEVAnalytics::CounterLog({CounterItem("x", 1)}, "t", "", "", "", "");
  EXPECT_EQ(c->requestQueue.Count(), 1u);
  EXPECT_EQ(c->requestQueueSendNowBackgroundThread.Count(), 1u);
  // The event was logged without parameters. The two counted here are the time and the SDK version
  // that are put in front.
  EXPECT_EQ(c->requestQueue.TakeAll().at(0).parameters->size(), 2u);

  // 36,000,000,000 ticks are one hour, so the push time clearly differs from the click time.
  const std::int64_t pushed = ToTicks(UtcNow()) - 36'000'000'000;
  QEVAnalytics::NotificationLocalClickLog("ch", "7", "d", "t", KindedDateTime{DateTimeFromTicks(pushed), true});
  const auto sendNow = c->requestQueueSendNowBackgroundThread.TakeAll();
  ASSERT_EQ(sendNow.size(), 2u);
  EXPECT_EQ(sendNow[1].eventName(), "notification_local_click");
  // Index 6 follows from the layout: time and version take 0 and 1, the four text arguments take 2
  // to 5, and the push time comes next.
  EXPECT_EQ((*sendNow[1].parameters)[6], Parameter("pushTime", std::to_string(pushed))) << "a UTC time is sent as it is";
}

TEST_F(AnalyticsTest, ConfigEventTypesReplaceTheTable) {
  // The config lists level_log alone, with kind 0, which sends at once. Names from the default
  // table must not survive beside it.
  standIn.core().SetConfig({{"environment", 0}, {"data", ""}, {"eventTypes", {{"level_log", 0}}}, {"domains", nlohmann::json::object()}});
  QEVCore* c = MakeClient();
  bool fetched = false;
  // The config has to be in place before the events are logged, because the table decides the
  // queue at that moment.
  c->GetConfig([&](const ConfigResponse&) { fetched = true; });
  ASSERT_TRUE(StepUntil([&] { return fetched; }));
  ASSERT_TRUE(LogIn(c));
  QEVAnalytics::LevelLog("1", LevelTrackingStatus::start, 0);
  QEVAnalytics::FunnelLog("f", 1, "a");
  ASSERT_TRUE(Delivered(1));
  Settle();
  ASSERT_EQ(DeliveredEvents(), 1u);
  EXPECT_EQ(standIn.core().Events().at(0).name, "level_log");
  EXPECT_EQ(c->requestQueue.Count(), 1u) << "funnel_log is no longer listed, so it waits for a batch";
}

// Calls without a duration argument take it from the trackers: start begins a key and reports 0,
// candone reads the running time, and the closing statuses read it and forget the key.
TEST_F(AnalyticsTest, TrackedOverloadsMeasureWithTheTrackers) {
  // Logged out, the events wait in the batch queue in the order they were logged.
  QEVCore* c = MakeClient();
  // The trackers are loaded on the client's first frame, so one step is taken before any key is
  // started.
  engine::Engine::Step(0.25f);
  QEVAnalytics::LevelLog("5", LevelTrackingStatus::win);  // never started
  QEVAnalytics::LevelLog("5", LevelTrackingStatus::start);
  StepFor(2, 0.25f);
  QEVAnalytics::LevelLog("6", LevelTrackingStatus::start);  // drops level 5
  StepFor(3, 0.25f);
  QEVAnalytics::LevelLog("5", LevelTrackingStatus::win);
  QEVAnalytics::LevelLog("6", LevelTrackingStatus::lose);

  QEVAnalytics::TaskQuestLog("3", "q_1", 1, TaskQuestStatus::start);
  StepFor(2, 0.25f);
  QEVAnalytics::TaskQuestLog("3", "q_1", 1, TaskQuestStatus::candone);
  StepFor(2, 0.25f);
  QEVAnalytics::TaskQuestLog("3", "q_1", 1, TaskQuestStatus::candone);
  QEVAnalytics::TaskQuestLog("3", "q_1", 1, TaskQuestStatus::done);
  QEVAnalytics::TaskQuestLog("3", "q_1", 1, TaskQuestStatus::done);

  QEVAnalytics::LevelLogForMiniGame("mg", "1_1_1", LevelTrackingStatus::start);
  StepFor(2, 0.25f);
  QEVAnalytics::LevelLogForMiniGame("mg", "1_1_1", LevelTrackingStatus::quit);

  std::map<std::string, std::vector<std::string>> durations;
  // The queue keeps logging order, so each list of durations lines up with the calls above.
  for (const EventItem& item : c->requestQueue.TakeAll()) {
    for (const Parameter& parameter : *item.parameters) {
      if (parameter.name == "duration") durations[item.eventName()].push_back(parameter.value);
    }
  }
  // Level 5 reports 0 on its final win because starting level 6 dropped it. Level 6 ran for the
  // three seconds stepped after its start.
  EXPECT_EQ(durations["level_log"], (std::vector<std::string>{"0", "0", "0", "0", "3"}));
  // The task reads 2 and then 4 at the two candone calls, 4 again at done, and 0 at the second
  // done because the key is gone.
  EXPECT_EQ(durations["task_quest_log"], (std::vector<std::string>{"0", "2", "4", "4", "0"}));
  EXPECT_EQ(durations["level_log_for_mini_game"], (std::vector<std::string>{"0", "2"}));
}

// The value is cut to whole seconds and must be at least 1: 0.9 and -3 send nothing, 2.5 is logged
// as 2.
TEST_F(AnalyticsTest, RealTimePlayBelowOneSecondSendsNothing) {
  LoggedInOneByOne();
  engine::LogCapture log;
  QEVAnalytics::TimePlayRealTimeLog(0.9f);
  QEVAnalytics::TimePlayRealTimeLog(-3.0f);
  QEVAnalytics::TimePlayRealTimeLog(2.5f);
  ASSERT_TRUE(Delivered(1));
  Settle();
  EXPECT_EQ(DeliveredEvents(), 1u);
  EXPECT_EQ(log.Count("TimePlayRealTimeLog: 2"), 1u);
}

TEST_F(AnalyticsTest, WithoutAClientLogsAreDropped) {
  QEVAnalytics::LevelLog("1", LevelTrackingStatus::win, 1);
  QEVAnalytics::CounterLog({CounterItem("a", 1)}, "t", "", "", "", "");
  QEVAnalytics::SessionTimeLog(true);
  // A dropped session report must not use up the first-session mark, or the first real report
  // would lose it.
  EXPECT_FALSE(engine::Prefs::HasKey("is_first_session_time"));
}

TEST_F(AnalyticsTest, SessionReportCarriesItsSecondsAndTheFirstSessionFlag) {
  backend::LoginSettings settings;
  settings.isNew = true;
  QEVCore* c = LoggedIn(settings);
  QEVSessionTime::Restart();  // however long the login took
  StepFor(4, 0.25f);
  // Pausing the engine is what sends the session report.
  engine::Engine::Pause(true);
  ASSERT_TRUE(Received(backend::SessionService::kSessionTimePath));
  engine::Engine::Pause(false);
  StepFor(3, 0.25f);
  engine::Engine::Pause(true);
  ASSERT_TRUE(Received(backend::SessionService::kSessionTimePath, 2));
  // Paused again at once: the session measures 0 s, so nothing goes out.
  engine::Engine::Pause(false);
  engine::Engine::Pause(true);
  Settle();
  const auto reports = standIn.sessions().Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].duration, 4);
  EXPECT_EQ(reports[0].isFirstSessionTime, "True");
  EXPECT_EQ(reports[0].userId, "user-" + c->GetLoginInfo().deviceId);
  // The second report holds 3 and not 7, so the count starts again after a report.
  EXPECT_EQ(reports[1].duration, 3);
  // The backend still treats the user as new, but the first report has used up the mark.
  EXPECT_EQ(reports[1].isFirstSessionTime, "False");
  // The seconds travel in the query string of the request.
  EXPECT_TRUE(standIn.server().Requests(backend::SessionService::kSessionTimePath).at(0).call.target.find(
                  "?duration=") != std::string::npos);
}

// The reported flag needs both a new user and an unused mark. Here the user is old, so "False" is
// sent, yet the mark is stored and the next query answers false.
TEST_F(AnalyticsTest, TheFirstReportUsesUpTheMarkEvenForAnOldUser) {
  LoggedIn();  // isNew false
  StepFor(2, 0.25f);
  engine::Engine::Pause(true);
  ASSERT_TRUE(Received(backend::SessionService::kSessionTimePath));
  EXPECT_EQ(standIn.sessions().Reports().at(0).isFirstSessionTime, "False");
  EXPECT_TRUE(engine::Prefs::HasKey("is_first_session_time"));
  EXPECT_FALSE(QEVSessionTime::IsFirstSessionTime());
}

}  // namespace
}  // namespace qev::testing
