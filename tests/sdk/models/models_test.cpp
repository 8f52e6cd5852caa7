#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "sdk/models/event_item.h"
#include "sdk/models/leaderboard.h"
#include "sdk/models/login_info.h"
#include "sdk/models/login_response.h"
#include "sdk/models/mail_box_item.h"
#include "sdk/models/property.h"
#include "sdk/utilities/constants.h"

namespace qev {
namespace {

class Models : public ::testing::Test {
 protected:
  void TearDown() override {
    engine::Application::Reset();
    Constants::SetLogBatchSize(10);
  }
};

TEST_F(Models, ParametersHoldText) {
  const char* absent = nullptr;
  EXPECT_EQ(Parameter("k", absent).value, "");
  EXPECT_EQ(Parameter("k", std::optional<std::string>()).value, "");
  EXPECT_EQ(Parameter(" k ", "v").name, " k ");
  EXPECT_EQ(Parameter("k", -5).value, "-5");
  EXPECT_EQ(Parameter("k", std::int64_t{-9223372036854775807 - 1}).value, "-9223372036854775808");
  EXPECT_EQ(Parameter("k", 0.1).value, "0.1");
  EXPECT_EQ(Parameter("k", 1.0 / 3).value, "0.333333333333333");
  EXPECT_EQ(Parameter("k", 2.5e20).value, "2.5e+20");
  EXPECT_EQ(Parameter("k", 12.0).value, "12");
}

TEST_F(Models, EventItemsAppendInOrder) {
  EventItem event("level_log");
  EXPECT_TRUE(event.parameters && event.parameters->empty());
  event.AddParameter(Parameter("a", "1"));
  event.AddParameter(Parameter("b", "2"));
  EXPECT_EQ(event.parameters->back().name, "b");
  EventItem bare("e", std::nullopt);
  bare.AddParameter(Parameter("a", "1"));
  EXPECT_EQ(bare.parameters->size(), 1u);
}

TEST_F(Models, LoginInfoFromTheDevice) {
  engine::Application::SetPlatform(engine::RuntimePlatform::Android);
  engine::Application::SetIdentity("com.oneline.test", "2.3.4", "Test");
  const LoginInfo info(" \tapp-1 \n");
  EXPECT_EQ(info.appId, "app-1");
  EXPECT_EQ(info.os, 1);
  EXPECT_EQ(info.pkName, "com.oneline.test");
  EXPECT_EQ(info.version, "2.3.4");
  EXPECT_EQ(info.sdkVersion, "1.2.1.1");
  EXPECT_EQ(info.deviceType, "Handheld");
  EXPECT_EQ(info.deviceId, engine::SystemInfo::deviceUniqueIdentifier());
  EXPECT_EQ(info.processorCount, engine::SystemInfo::processorCount());
  EXPECT_EQ(info.IsValid(), !info.deviceId.empty());

  LoginInfo unreadable = info;
  unreadable.deviceId.clear();
  EXPECT_FALSE(unreadable.IsValid());
  EXPECT_FALSE(LoginInfo("   ").IsValid());
}

TEST_F(Models, OsCodeAndPackageName) {
  struct Case {
    engine::RuntimePlatform platform;
    int given;
    int os;
    bool hasPackage;
  };
  const Case cases[] = {
      {engine::RuntimePlatform::Android, 1, 1, true},
      {engine::RuntimePlatform::Android, 3, 3, true},  // built on Android, the platform code is 1
      {engine::RuntimePlatform::WebGLPlayer, 3, 3, false},
      {engine::RuntimePlatform::WebGLPlayer, 1, 1, true},
      {engine::RuntimePlatform::IPhonePlayer, 2, 2, true},
  };
  for (const auto& c : cases) {
    engine::Application::SetPlatform(c.platform);
    const LoginInfo info("app", c.given);
    EXPECT_EQ(info.os, c.os);
    EXPECT_EQ(!info.pkName.empty(), c.hasPackage) << static_cast<int>(c.platform) << " " << c.given;
  }
  engine::Application::SetPlatform(engine::RuntimePlatform::WebGLPlayer);
  EXPECT_EQ(LoginInfo::GetOS(), 3);
  EXPECT_EQ(LoginInfo("app").pkName, "");
  engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(LoginInfo::GetOS(), 2);
}

TEST_F(Models, LoginInfoForTheReaderKeepsGivenFieldsUntrimmed) {
  const LoginInfo info(" app ", " dev ", " 1.0 ", 7, " pk ");
  EXPECT_EQ(info.appId, "app");
  EXPECT_EQ(info.deviceId, " dev ");
  EXPECT_EQ(info.version, " 1.0 ");
  EXPECT_EQ(info.os, 7);
  EXPECT_EQ(info.pkName, " pk ");
}

TEST_F(Models, DefaultsOfAnswers) {
  Constants::SetLogBatchSize(25);
  const LoginResponse response;
  EXPECT_EQ(response.logBatchSize, 25);
  EXPECT_EQ(response.delayTimeSendScore, Constants::DelayTimeSendScore());
  EXPECT_EQ(response.delaySendTimePlay, Constants::DelaySendTimePlay());
  EXPECT_FALSE(response.isTest || response.isNew || response.allowTracking);

  const MailBoxItem mail;
  EXPECT_FALSE(mail.read || mail.used);
  EXPECT_EQ(mail.metaData, "");
  EXPECT_FALSE(mail.id);
}

TEST_F(Models, LeaderboardRows) {
  struct Case {
    const char* row;
    std::int64_t score;
    bool isSelf;
  };
  const Case cases[] = {
      {"VN|Viet Nam|u1|An|a.png|120|0", 120, true},
      {"VN|Viet Nam|u1|An|a.png|120|1", 120, false},
      {"VN|Viet Nam|u1|An|a.png|12x", 0, false},
      {"VN|Viet Nam|u1|An|a.png| -7 |0|extra", -7, true},
      {"|||||", 0, false},
      {"a|b|c|d|e|99999999999999999999|0", 0, true},
  };
  for (const auto& c : cases) {
    const LeaderboardItem item(c.row);
    EXPECT_EQ(item.score, c.score) << c.row;
    EXPECT_EQ(item.isSelf, c.isSelf) << c.row;
  }
  const LeaderboardItem item(" VN |Viet Nam|u1|An|a.png|1");
  EXPECT_EQ(item.countryCode, " VN ");
  EXPECT_EQ(item.avatar, "a.png");
  EXPECT_THROW(LeaderboardItem("a|b|c"), std::invalid_argument);
  EXPECT_THROW(LeaderboardItem(""), std::invalid_argument);
}

TEST_F(Models, LeaderboardFromRaw) {
  LeaderboardInfoRaw raw;
  raw.username = "me";
  raw.score = 5;
  raw.rank = 2;
  raw.limit = 100;
  raw.leaderboard = std::vector<std::string>{"a|b|c|d|e|10|1", "a|b|c|d|e|5|0"};
  const LeaderboardInfo info(raw);
  EXPECT_EQ(info.username, "me");
  EXPECT_EQ(info.rank, 2);
  ASSERT_EQ(info.leaderboard.size(), 2u);
  EXPECT_TRUE(info.leaderboard[1].isSelf);

  raw.leaderboard = std::vector<std::string>{};
  EXPECT_TRUE(LeaderboardInfo(raw).leaderboard.empty());
  raw.leaderboard.reset();
  EXPECT_THROW(LeaderboardInfo{raw}, std::invalid_argument);
  raw.leaderboard = std::vector<std::string>{"a|b"};
  EXPECT_THROW(LeaderboardInfo{raw}, std::invalid_argument);
}

TEST_F(Models, PropertyNames) {
  EXPECT_EQ(PropertyPresetName(PropertyPreset::name), "name");
  EXPECT_EQ(PropertyPresetName(PropertyPreset::qevid), "qevid");
  EXPECT_EQ(PropertyPresetName(PropertyPreset::receiveData), "receiveData");
  EXPECT_EQ(PropertyPresetName(static_cast<PropertyPreset>(40)), "40");
}

}  // namespace
}  // namespace qev
