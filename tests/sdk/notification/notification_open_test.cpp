#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/local_clock.h"
#include "engine/device/local_notifications.h"
#include "sdk/notification/notification_manager.h"
#include "tests/sdk/services/services_fixture.h"

namespace qev::testing {
namespace {

class NotificationOpenTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    logToken = NotificationManager::OnLog.Add([this](const std::string& text) { logs.push_back(text); });
  }
  void TearDown() override {
    NotificationManager::OnLog.Remove(logToken);
    engine::LocalNotifications::Reset();
    ServicesTest::TearDown();
  }
  static void LaunchedFrom(int id) {
    engine::ScheduledNotification n;
    n.id = id;
    n.channel = "LocalPush";
    n.notification.title = "One Line";
    n.notification.intentData = "from-d3";
    n.notification.fireTime = engine::LocalClock::FromDate(2026, 3, 5, 8, 0);
    engine::LocalNotifications::SetLaunchNotification(n);
  }
  void Place() { engine::GameObject::Create("QEV")->AddComponent<NotificationManager>(); }

  std::vector<std::string> logs;
  StaticEvent<const std::string&>::Token logToken = 0;
};

TEST_F(NotificationOpenTest, ANormalLaunchSaysSoAndSendsNothing) {
  LoggedIn();
  Place();
  Settle();
  EXPECT_EQ(logs, (std::vector<std::string>{"GetLastNotificationIntent = null"}));
  EXPECT_TRUE(EventsNamed("notification_local_click").empty());
}

TEST_F(NotificationOpenTest, ALaunchFromANotificationIsReportedOncePerComponentWithItsFields) {
  LoggedIn();
  LaunchedFrom(10002);
  Place();
  ASSERT_TRUE(Delivered(1));
  auto clicks = EventsNamed("notification_local_click");
  ASSERT_EQ(clicks.size(), 1u);
  const Pairs tail = Tail(clicks[0]);
  ASSERT_EQ(tail.size(), 6u);
  EXPECT_EQ(tail[0], (std::pair<std::string, std::string>("channelId", "LocalPush")));
  EXPECT_EQ(tail[1], (std::pair<std::string, std::string>("notificationId", "10002")));
  EXPECT_EQ(tail[2], (std::pair<std::string, std::string>("data", "from-d3")));
  EXPECT_EQ(tail[3], (std::pair<std::string, std::string>("title", "One Line")));
  EXPECT_EQ(tail[4].first, "pushTime");
  EXPECT_FALSE(tail[4].second.empty());
  EXPECT_EQ(logs, (std::vector<std::string>{"Channel: LocalPush - NotificationId: 10002 - 2026-03-05 08:00:00"}));

  Settle();
  EXPECT_EQ(EventsNamed("notification_local_click").size(), 1u) << "one report per component";
  Place();  // a component in a later scene reports the same launch again
  ASSERT_TRUE(Delivered(2));
  EXPECT_EQ(EventsNamed("notification_local_click").size(), 2u);
}

TEST_F(NotificationOpenTest, WithoutAClientTheReportSendsNothingButStillSaysWhichOne) {
  LaunchedFrom(10001);
  Place();
  StepFor(0.1f);
  EXPECT_EQ(logs, (std::vector<std::string>{"Channel: LocalPush - NotificationId: 10001 - 2026-03-05 08:00:00"}));
}

}  // namespace
}  // namespace qev::testing
