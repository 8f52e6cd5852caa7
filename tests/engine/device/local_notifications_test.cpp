/*
 * Checks how local notifications move between states as the local clock passes their fire time,
 * and how they are carried over a restart through files in a data folder. The clock is set by
 * hand, so no test waits or depends on the real date. The notification state is static: calling
 * Reset and then UseDataFolder and Initialize again plays the part of a new launch, and the launch
 * file has to be in place before that Initialize.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/local_clock.h"
#include "engine/core/log.h"
#include "engine/device/local_notifications.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::LocalClock;
using engine::LocalNotifications;
using engine::NotificationStatus;

class LocalNotificationsTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test runs going on at the same time apart. The folder is still emptied
    // first, as an id can be used again after an earlier run left files behind.
    folder = std::filesystem::temp_directory_path() / ("notifications_test_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Starts at 23:00 the evening before, so a fire time of 08:00 on March 3 lies nine hours
    // ahead.
    LocalClock::Set(LocalClock::FromDate(2026, 3, 2, 23, 0));
  }
  void TearDown() override {
    LocalNotifications::Reset();
    std::filesystem::remove_all(folder);
    EngineTest::TearDown();
  }
  static engine::LocalNotification At(engine::LocalDateTime when, std::string text = "hello") {
    engine::LocalNotification n;
    n.title = "One Line";
    n.text = std::move(text);
    n.fireTime = when;
    return n;
  }
  std::filesystem::path folder;
  // As a member it captures from construction onwards, so messages logged during Initialize are
  // seen.
  engine::LogCapture log;
};

TEST_F(LocalNotificationsTest, StatusFollowsTheFireTimeOnTheLocalClock) {
  // Before Initialize the status of any id cannot be told, which is reported differently from an
  // id that is not known.
  EXPECT_EQ(LocalNotifications::StatusOf(1), NotificationStatus::Unavailable);
  LocalNotifications::Initialize();
  EXPECT_EQ(LocalNotifications::StatusOf(1), NotificationStatus::Unknown);

  LocalNotifications::SendWithExplicitId(At(LocalClock::FromDate(2026, 3, 3, 8, 0)), "LocalPush", 1);
  EXPECT_EQ(LocalNotifications::StatusOf(1), NotificationStatus::Scheduled);
  // Sets the clock to exactly the fire time: reaching it counts as delivered, it need not be
  // passed.
  LocalClock::Set(LocalClock::FromDate(2026, 3, 3, 8, 0));
  EXPECT_EQ(LocalNotifications::StatusOf(1), NotificationStatus::Delivered);

  // Updates an id that was already delivered. It becomes scheduled again, and the entry is
  // replaced rather than added, so the list stays at one.
  LocalNotifications::UpdateScheduled(1, At(LocalClock::FromDate(2026, 3, 4, 8, 0), "later"), "LocalPush");
  EXPECT_EQ(LocalNotifications::StatusOf(1), NotificationStatus::Scheduled);
  ASSERT_EQ(LocalNotifications::scheduled().size(), 1u);
  EXPECT_EQ(LocalNotifications::scheduled()[0].notification.text, "later");

  LocalNotifications::CancelAllScheduled();
  EXPECT_EQ(LocalNotifications::StatusOf(1), NotificationStatus::Unknown);
}

TEST_F(LocalNotificationsTest, TheDataFolderKeepsTheScheduledNotificationsAndNamesTheLaunchingOne) {
  LocalNotifications::UseDataFolder(folder);
  LocalNotifications::Initialize();
  LocalNotifications::SendWithExplicitId(At(LocalClock::FromDate(2026, 3, 5, 8, 0)), "LocalPush", 10002);
  EXPECT_TRUE(std::filesystem::exists(folder / "notifications.json"));

  // Forgets everything in memory, so what is found afterwards must have come from the folder.
  LocalNotifications::Reset();
  // The launch file gives just the id. The channel and fire time expected below can come only from
  // the entry stored in notifications.json, so the two files have to be joined by id.
  std::ofstream(folder / "notification_launch.json") << R"({"id": 10002})";
  LocalNotifications::UseDataFolder(folder);
  LocalNotifications::Initialize();
  auto launch = LocalNotifications::LastNotificationIntent();
  ASSERT_TRUE(launch.has_value());
  EXPECT_EQ(launch->id, 10002);
  EXPECT_EQ(launch->channel, "LocalPush");
  EXPECT_EQ(engine::FormatDateTime(launch->notification.fireTime), "2026-03-05 08:00:00");
  EXPECT_EQ(LocalNotifications::StatusOf(10002), NotificationStatus::Scheduled);
}

TEST_F(LocalNotificationsTest, AMalformedFileIsLoggedAndIgnored) {
  std::ofstream(folder / "notifications.json") << "{not json";
  // This file is well formed, but its id has no stored notification to match, so there is no
  // launch intent either.
  std::ofstream(folder / "notification_launch.json") << R"({"id": 7})";
  LocalNotifications::UseDataFolder(folder);
  LocalNotifications::Initialize();
  EXPECT_TRUE(LocalNotifications::scheduled().empty());
  EXPECT_FALSE(LocalNotifications::LastNotificationIntent().has_value());
  EXPECT_TRUE(log.Contains("notifications.json is not JSON"));
}

}  // namespace
