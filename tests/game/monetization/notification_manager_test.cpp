/*
 * Checks which local notifications a won level puts on the schedule, with what times and texts,
 * and how later calls update them or leave them alone. The fixture builds a DataManager with six
 * stages and a NotificationManager and runs one frame; the tests then set the local clock, pick a
 * current stage and call the static setup methods. The clock has to be set before scheduling,
 * because the fire times are counted from it. Results are read back from LocalNotifications and
 * from captured log lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/local_clock.h"
#include "engine/core/log.h"
#include "engine/device/local_notifications.h"
#include "game/core/data_manager.h"
#include "game/monetization/notification_manager.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::LocalClock;
using engine::LocalNotifications;

class NotificationManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Application::SetIdentity("com.oneline.puzzle", "1.0", "One Line");
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    // Disabled before the first frame runs; the stages the tests need are filled in by hand below.
    data->SetEnabled(false);
    data->typeMap = 1;
    data->stagesAsset = std::make_shared<StagesAsset>(game_testing::Stages(6));
    manager = engine::GameObject::Create("NotificationManager")->AddComponent<NotificationManager>();
    engine::Engine::Step(1.0f / 60.0f);  // first frame: channel registered, messages filled
  }
  // The message lists are static and outlive the manager, so they are emptied here. Otherwise the
  // texts of one test would carry over into the next.
  void TearDown() override {
    LocalNotifications::Reset();
    NotificationManager::normalCotent.clear();
    NotificationManager::dailyrewardCotent.clear();
    EngineTest::TearDown();
  }
  // Levels count from 1 and the list from 0, so PlayLevel(3) picks list[2]. The level must lie
  // between 1 and 6, the number of stages made in SetUp; there is no range check.
  void PlayLevel(int level) { data->SetCurrentStage(data->StagesAsset()->list[static_cast<size_t>(level - 1)]); }

  DataManager* data = nullptr;
  NotificationManager* manager = nullptr;
  engine::LogCapture log;
};

TEST_F(NotificationManagerTest, AWinOnMondayNightSchedulesTuesdayThursdayAndTheNextMondayAtEight) {
  EXPECT_EQ(NotificationManager::instance(), manager);
  auto channels = LocalNotifications::channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].id, "LocalPush");
  EXPECT_EQ(channels[0].name, "Default Channel");
  EXPECT_TRUE(channels[0].enableVibration);

  // The fire times lie 1, 3 and 7 calendar days ahead at 08:00, so 2 March gives 3, 5 and 9 March.
  // The late hour shows that days are counted by date and not in spans of 24 hours: the first
  // notification is only nine hours away.
  LocalClock::Set(LocalClock::FromDate(2026, 3, 2, 23, 0));  // a Monday
  PlayLevel(3);
  NotificationManager::SetupLocalPush();

  auto scheduled = LocalNotifications::scheduled();
  ASSERT_EQ(scheduled.size(), 3u);
  const std::pair<int, const char*> expected[] = {
      {10001, "2026-03-03 08:00:00"}, {10002, "2026-03-05 08:00:00"}, {10003, "2026-03-09 08:00:00"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(scheduled[i].id, expected[i].first);
    EXPECT_EQ(engine::FormatDateTime(scheduled[i].notification.fireTime), expected[i].second);
    EXPECT_EQ(scheduled[i].channel, "LocalPush");
    EXPECT_EQ(scheduled[i].notification.title, "One Line");
    EXPECT_EQ(scheduled[i].notification.smallIcon, "icon_0");
    EXPECT_EQ(scheduled[i].notification.largeIcon, "icon_1");
  }
  EXPECT_TRUE(log.Contains("[Notify] SendWithExplicitID 10001: "));
}

TEST_F(NotificationManagerTest, ASecondWinTheSameDayUpdatesTheThreeWithTheLastText) {
  LocalClock::Set(LocalClock::FromDate(2026, 3, 2, 10, 0));
  // With a single message to draw from, the text is certain and can be compared in full.
  NotificationManager::normalCotent = {Mobile_Notification::content_1};
  PlayLevel(2);
  NotificationManager::SetupLocalPush();
  PlayLevel(5);
  NotificationManager::SetupLocalPush();

  auto scheduled = LocalNotifications::scheduled();
  ASSERT_EQ(scheduled.size(), 3u);
  // The text names the level before the current stage, so stage 5 gives "level 4". That there are
  // still three entries shows that the second call reused the ids instead of adding three more.
  for (const auto& n : scheduled) EXPECT_EQ(n.notification.text, "Yesterday, you pass level 4, let's make new goals!");
  EXPECT_TRUE(log.Contains("[Notify] UpdateScheduled 10003: Yesterday, you pass level 4"));
}

TEST_F(NotificationManagerTest, ADeliveredNotificationIsNotScheduledAgain) {
  LocalClock::Set(LocalClock::FromDate(2026, 3, 2, 10, 0));
  PlayLevel(1);
  NotificationManager::SetupLocalPush();
  LocalClock::Set(LocalClock::FromDate(2026, 3, 3, 9, 0));  // 10001 has fired
  // The arguments are the id, the days ahead, the hour and the minute. Counted from 3 March this
  // would aim at 4 March 08:00; the entry still reading 3 March below shows that a delivered id is
  // left as it was.
  NotificationManager::SetupPushNotify(10001, 1, 8, 0);
  EXPECT_TRUE(log.Contains("[Notify] Status of 10001: Delivered"));
  EXPECT_EQ(engine::FormatDateTime(LocalNotifications::scheduled()[0].notification.fireTime), "2026-03-03 08:00:00");
}

TEST_F(NotificationManagerTest, EmptyMessageListsOrNoCurrentStageScheduleNothingThatNeedsThem) {
  // The first frame in SetUp has already filled this list, so it must be emptied here to get the
  // case without messages.
  NotificationManager::normalCotent.clear();
  NotificationManager::SetupLocalPush();
  EXPECT_TRUE(LocalNotifications::scheduled().empty());
  EXPECT_TRUE(log.Contains("[Notify] no message for 10001; nothing scheduled"));

  // Without a level set there is no level to name: only the messages without one are drawn.
  data->stagesAsset.reset();
  NotificationManager::normalCotent = {Mobile_Notification::content_1, Mobile_Notification::content_3};
  NotificationManager::SetupLocalPush();
  auto scheduled = LocalNotifications::scheduled();
  ASSERT_EQ(scheduled.size(), 3u);
  for (const auto& n : scheduled) EXPECT_EQ(n.notification.text, Mobile_Notification::content_3);
}

}  // namespace
