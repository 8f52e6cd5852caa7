/*
 * Checks how FirebaseManager turns remote values into game settings and scene changes, and payload
 * structs into analytics events. Script sets what the service will answer, Start calls Init and
 * runs frames until the answers have been handled, and the tests then look at DataManager, the
 * scene objects, the log and the recorded events. Script has to come before Start to have an
 * effect on the fetch. Tests with several cases rebuild the fixture by hand between them, which
 * also replaces the objects its members point to.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/core/data_manager.h"
#include "game/monetization/firebase_manager.h"
#include "platform/analytics/analytics_service.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using platform::AnalyticsService;

class FirebaseManagerTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AnalyticsService::Instance().Reset();
    ready = 0;
    data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->SetEnabled(false);  // these tests start the manager themselves, not through the data's first frame
    // No case expects the configuration to produce -1, so finding it later means that nothing
    // wrote the field.
    data->typeMap = -1;
    firebase = engine::GameObject::Create("FirebaseManager")->AddComponent<FirebaseManager>();
    for (auto** slot : {&hint, &native, &intro, &draw}) *slot = engine::GameObject::Create("Scene object");
    firebase->objHint = hint;
    firebase->objNative = native;
    firebase->intro = intro;
    firebase->objDraw = draw;
    // Starts inactive so that its activation, when the intro is switched off, can be seen.
    draw->SetActive(false);
    engine::GameObject* areaObject = engine::GameObject::CreateWith<engine::RectTransform>("GameArea", nullptr);
    area = areaObject->GetComponent<engine::RectTransform>();
    // The starting y differs from both results, 820 with objNative on and 0 with it off, while x =
    // 12 must come through untouched.
    area->SetOffsetMin({12, 300});
    firebase->rectTransform = area;
  }
  void TearDown() override {
    AnalyticsService::Instance().Reset();
    EngineTest::TearDown();
  }
  void Script(std::map<std::string, std::string> remote, bool fetchSucceeds = true,
              platform::DependencyStatus dependency = platform::DependencyStatus::Available) {
    AnalyticsService::Script script;
    script.remote = std::move(remote);
    script.fetchSucceeds = fetchSucceeds;
    script.dependency = dependency;
    AnalyticsService::Instance().SetScript(script);
  }
  // Init, then frames until every answer of the service has been handled.
  void Start() {
    firebase->Init([this] { ++ready; });
    // The service answers each call later, and one answer may lead to the next call on the main
    // thread. Ten rounds of wait and step leave room for the whole chain.
    for (int i = 0; i < 10; ++i) {
      AnalyticsService::Instance().WaitIdle();
      engine::Engine::Step(1.0f / 60.0f);
    }
  }
  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : AnalyticsService::Instance().events()) names.push_back(e.name);
    return names;
  }

  DataManager* data = nullptr;
  FirebaseManager* firebase = nullptr;
  engine::GameObject *hint = nullptr, *native = nullptr, *intro = nullptr, *draw = nullptr;
  engine::RectTransform* area = nullptr;
  int ready = 0;
  engine::LogCapture log;
};

TEST_F(FirebaseManagerTest, RemoteValuesReachTheSettingsTheLevelSetAndTheSceneObjects) {
  Script({{"type_map", "1"}, {"time_show_ad", "45"}, {"is_show_inter", "0"}, {"is_show_hint_ingame", "0"}, {"is_show_native", "1"},
          {"rating_config", "1"}});
  Start();
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(data->isSetupRemoteConfig);
  EXPECT_TRUE(firebase->firebaseIsReady);
  EXPECT_EQ(data->typeMap, 1);
  EXPECT_EQ(data->gameConfig.timePlayToShowAds, 45);
  EXPECT_FALSE(data->gameConfig.isShowInter);
  EXPECT_TRUE(data->gameConfig.isShowRate);
  EXPECT_FALSE(hint->activeSelf());
  EXPECT_TRUE(native->activeSelf());
  EXPECT_FLOAT_EQ(area->offsetMin().y, 820);
  EXPECT_FLOAT_EQ(area->offsetMin().x, 12);
  EXPECT_TRUE(log.Contains("[FireBase] TypeMap: 1"));
  EXPECT_TRUE(log.Contains("[FireBase] TimeShowAds: 45"));
  EXPECT_EQ(AnalyticsService::Instance().fetchCount(), 1);

  // A later start in the same run answers at once and fetches nothing.
  int again = 0;
  firebase->Init([&] { ++again; });
  // Checked before another frame runs, so the callback must have been called inside Init itself.
  // The frames afterwards show that it is not called a second time.
  EXPECT_EQ(again, 1);
  AnalyticsService::Instance().WaitIdle();
  engine::Engine::StepFrames(3);
  EXPECT_EQ(again, 1);
  EXPECT_EQ(AnalyticsService::Instance().fetchCount(), 1);
}

TEST_F(FirebaseManagerTest, AFailedFetchAppliesTheInAppDefaultsAndKeepsTheEditorSwitches) {
  // The editor value is the opposite of the scripted remote one, and the scripted type_map of 2
  // differs from the default of 1, so a value leaking out of the failed fetch would show.
  data->gameConfig.isShowInter = false;
  Script({{"type_map", "2"}, {"is_show_inter", "1"}}, false);
  Start();
  EXPECT_EQ(ready, 1);
  EXPECT_FALSE(data->isSetupRemoteConfig);
  EXPECT_EQ(data->typeMap, 1);
  EXPECT_EQ(data->gameConfig.timePlayToShowAds, 10);
  EXPECT_FALSE(data->gameConfig.isShowInter);
  EXPECT_TRUE(native->activeSelf());  // isShowNative keeps its default, true
}

TEST_F(FirebaseManagerTest, SwitchesAreOnOnlyForOneAndUnreadableValuesChangeNothing) {
  struct Case {
    std::string value;
    bool before, after;
  };
  // The starting values are picked so that a wrong reading shows. "2" is a number other than one
  // and turns the switch off, and " 1 " is read in spite of its spaces. "1.0" starts on and stays
  // on, where reading it as "not one" would turn it off. "yes" starts off, where taking it for on
  // would be noticed.
  const std::vector<Case> cases = {{"0", true, false}, {"1", false, true}, {"2", true, false}, {" 1 ", false, true},
                                   {"", true, true},   {"yes", false, false}, {"1.0", true, true}};
  for (const Case& c : cases) {
    // GoogleTest calls SetUp once per test, so a case would otherwise inherit the settings and
    // ready count of the one before. The first TearDown here pairs with the framework's SetUp, and
    // the framework's TearDown with the last SetUp here.
    TearDown();
    SetUp();
    data->gameConfig.isShowBanner = c.before;
    Script({{"is_show_banner", c.value}});
    Start();
    EXPECT_EQ(data->gameConfig.isShowBanner, c.after) << "\"" << c.value << "\"";
    EXPECT_EQ(ready, 1);
  }
}

TEST_F(FirebaseManagerTest, TheLevelSetKey) {
  // Empty and unreadable values differ for this key: empty selects 2, while "x" leaves the -1 from
  // SetUp. For the on/off switches an empty value changes nothing.
  const std::vector<std::pair<std::string, int>> cases = {{"", 2}, {"1", 1}, {"3", 3}, {"x", -1}};
  for (const auto& [value, typeMap] : cases) {
    TearDown();
    SetUp();
    Script({{"type_map", value}});
    Start();
    EXPECT_EQ(data->typeMap, typeMap) << "\"" << value << "\"";
  }
}

TEST_F(FirebaseManagerTest, TheIntroSwitchedOffIsSkippedFromNowOn) {
  Script({{"show_Intro", "0"}, {"is_show_native", "0"}});
  Start();
  // The pref carries the skip over to later runs, while objDraw takes the intro's place at once in
  // this one.
  EXPECT_EQ(engine::Prefs::GetInt("FistOpen"), 1);
  EXPECT_FALSE(intro->activeSelf());
  EXPECT_TRUE(draw->activeSelf());
  EXPECT_FALSE(native->activeSelf());
  EXPECT_FLOAT_EQ(area->offsetMin().y, 0);
}

// The values are read after the activation has completed: the service answers each call later.
TEST_F(FirebaseManagerTest, ValuesAreReadOnceActivated) {
  AnalyticsService::Script script;
  script.remote = {{"type_map", "2"}, {"time_show_ad", "33"}};
  // Both scripted values differ from the in-app defaults of 1 and 10, so defaults read before the
  // delayed activation would be noticed.
  script.latency = std::chrono::milliseconds(20);
  AnalyticsService::Instance().SetScript(script);
  Start();
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(data->typeMap, 2);
  EXPECT_EQ(data->gameConfig.timePlayToShowAds, 33);
}

TEST_F(FirebaseManagerTest, WithoutTheServiceTheGameStartsOnceWithItsOwnSettings) {
  data->isSetupRemoteConfig = true;  // applied earlier in this run: the callback runs at once
  Script({{"type_map", "1"}}, true, platform::DependencyStatus::UnavailableMissing);
  Start();
  // The early callback has already counted one, and the dependency failure that follows must not
  // report ready again.
  EXPECT_EQ(ready, 1);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not resolve all Firebase dependencies: UnavailableMissing"));
  EXPECT_FALSE(firebase->firebaseIsReady);
  EXPECT_EQ(data->typeMap, -1);

  Feature_SESSION_START dropped;
  dropped.Level = "1";
  FirebaseManager::LogEvent(dropped);
  // A payload struct is dropped while the manager is not ready, but an event given by name goes
  // through regardless, so one event is expected.
  FirebaseManager::LogEvent("Level_start");
  EXPECT_EQ(EventNames(), std::vector<std::string>{"Level_start"});
}

TEST_F(FirebaseManagerTest, PayloadsBecomeEventsWithTextParameters) {
  Script({});
  Feature_ADS_REWARD early;
  early.AdsStatus = STATUS_RESULT::_success;
  FirebaseManager::LogEvent(early);  // before the service answered: lost
  Start();

  Feature_ADS_REWARD reward;
  reward.AdsStatus = STATUS_RESULT::_success;
  reward.AdsPosition = "hint_12";
  FirebaseManager::LogEvent(reward);
  // An optional without a value is left out instead of being sent as empty text, which leaves one
  // parameter in the second event.
  reward.AdsPosition.reset();
  FirebaseManager::LogEvent(reward);
  Feature_LEVEL_STATUS level;
  level.Level = "3";
  level.FailCount = "NONE";
  FirebaseManager::LogEvent(level);
  // A payload with nothing set still sends its event, with an empty parameter list.
  STATUS_ADS_INTER_LOAD load;
  FirebaseManager::LogEvent(load);

  const auto events = AnalyticsService::Instance().events();
  ASSERT_EQ(events.size(), 4u);
  auto text = [](const platform::AnalyticsParameter& p) { return p.name + "=" + std::get<std::string>(p.value); };
  EXPECT_EQ(events[0].name, "ads_reward");
  ASSERT_EQ(events[0].parameters.size(), 2u);
  EXPECT_EQ(text(events[0].parameters[0]), "AdsStatus=_success");
  EXPECT_EQ(text(events[0].parameters[1]), "AdsPosition=hint_12");
  EXPECT_EQ(events[1].parameters.size(), 1u);
  EXPECT_EQ(events[2].name, "level_pass");
  ASSERT_EQ(events[2].parameters.size(), 1u);  // FailCount "NONE" and UseHint NONE left out
  EXPECT_EQ(text(events[2].parameters[0]), "Level=3");
  EXPECT_EQ(events[3].name, "status_ads_inter_load");
  EXPECT_TRUE(events[3].parameters.empty());
}

TEST_F(FirebaseManagerTest, AdRevenueEvents) {
  // Start is not called in this test: unlike payload structs, revenue events do not wait for the
  // manager to be ready.
  FirebaseManager::LogAdsRevenueAdmod({1234, "EUR"}, "unit-1", "BANNER");
  FirebaseManager::LogAdsRevenueMax({"Vungle", "max-unit", "INTER", 0.25, ""});
  const auto events = AnalyticsService::Instance().events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "ad_impression");
  ASSERT_EQ(events[0].parameters.size(), 5u);
  EXPECT_EQ(std::get<std::string>(events[0].parameters[0].value), "Google AdMob");
  EXPECT_EQ(std::get<double>(events[0].parameters[3].value), static_cast<double>(1234.0f / 1000000.0f));
  EXPECT_EQ(std::get<std::string>(events[0].parameters[4].value), "EUR");
  ASSERT_EQ(events[1].parameters.size(), 6u);
  EXPECT_EQ(events[1].parameters[1].name, "ad_source");
  EXPECT_EQ(std::get<double>(events[1].parameters[4].value), 0.25);
  // An empty currency falls back to USD. The extra ad_source at index 1 moves value and currency
  // one place on from the other event, to 4 and 5 instead of 3 and 4.
  EXPECT_EQ(std::get<std::string>(events[1].parameters[5].value), "USD");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ad_impression_max :  : ad_source : Vungle : ad_format : INTER : ad_unit_name : max-unit : value : 0.25"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ad_impression_admod : revenue : "));
}

TEST_F(FirebaseManagerTest, OnlyTheFirstManagerIsKept) {
  engine::GameObject* second = engine::GameObject::Create("FirebaseManager (2)");
  second->AddComponent<FirebaseManager>();
  // The frame gives the removal of the duplicate time to take effect before the object is looked
  // up by name.
  engine::Engine::StepFrames(1);
  EXPECT_EQ(FirebaseManager::Instance(), firebase);
  EXPECT_FALSE(engine::GameObject::Find("FirebaseManager (2)"));
}

}  // namespace
