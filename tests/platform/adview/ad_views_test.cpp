/*
 * Drives the ad view service through scripted outcomes and checks which events a view raises, in
 * what order and on which thread. The tests share the one service instance, which the fixture
 * resets before and after each of them. A script has to be set before the load it should govern.
 * Settle then waits for the service and steps one frame, so answers queued for the main thread run
 * as well, and the recorded events are read after that.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/main_thread.h"
#include "engine/ui/button.h"
#include "platform/adview/ad_view_overlay.h"
#include "platform/adview/ad_views.h"
#include "tests/engine/core/engine_fixture.h"

namespace platform::adview {
namespace {

class AdViewsTest : public engine::testing::EngineTest {
 protected:
  // Binding makes the test's own thread the main thread, which is why tests can compare a
  // handler's thread with std::this_thread::get_id().
  void SetUp() override {
    EngineTest::SetUp();
    AdViewService::Instance().Reset();
    engine::MainThread::BindToCurrentThread();
  }
  // The service is reset while the engine fixture still stands, the reverse of the order in SetUp.
  void TearDown() override {
    AdViewService::Instance().Reset();
    EngineTest::TearDown();
  }
  // The wait has to come first: it lets the service finish and queue its main-thread answers, and
  // the step then runs them. The other way round, an answer queued during the wait would stay
  // there until a later frame.
  static void Settle() {
    AdViewService::Instance().WaitIdle();
    engine::Engine::Step(1.0f / 60.0f);
  }
  AdViewService& service = AdViewService::Instance();
};

// What a view raised, in order, and on which thread.
struct Heard {
  // Guards the fields below, since handlers can run on the service's thread. The tests read them
  // without the lock, after Settle has let the deliveries finish.
  std::mutex mutex;
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  std::int64_t paid = 0;
  // Both vectors grow under one lock, so the same index in each belongs to the same callback.
  void Add(const std::string& e) {
    std::lock_guard lock(mutex);
    events.push_back(e);
    threads.push_back(std::this_thread::get_id());
  }
  // The handlers keep a plain pointer to this object, so it has to exist whenever one of them
  // runs.
  BannerView::Events Handlers() {
    BannerView::Events on;
    on.loaded = [this] { Add("loaded"); };
    on.loadFailed = [this](const AdError& e) { Add("failed:" + e.message); };
    on.paid = [this](const AdValue& v) {
      // Add takes and releases the mutex itself, so it must run before the lock below. std::mutex
      // is not recursive, and calling Add with the lock held would hang the delivery.
      Add("paid");
      std::lock_guard lock(mutex);
      paid = v.valueMicros;
    };
    on.impression = [this] { Add("impression"); };
    on.clicked = [this] { Add("clicked"); };
    on.opened = [this] { Add("opened"); };
    on.closed = [this] { Add("closed"); };
    return on;
  }
};

TEST_F(AdViewsTest, ACollapsibleBannerExpandsOnLoadPaysWhenShownAndCollapsesOnATap) {
  Script script;
  script.paidMicros = 4200;
  service.SetScript(script);
  Heard heard;
  auto view = service.CreateBannerView("unit-b", AdSize::AnchoredAdaptive(AdSize::kFullWidth), AdPosition::Bottom);
  view->Listen(heard.Handlers());
  view->LoadAd({{{"collapsible", "bottom"}}});
  Settle();
  EXPECT_TRUE(view->loaded());
  EXPECT_TRUE(view->expanded());
  view->Show();
  Settle();
  // Two taps are expected to give one closed and one clicked between them. After the first the
  // banner is already collapsed, so the second finds nothing left to fold.
  view->Tap();
  Settle();
  EXPECT_FALSE(view->expanded());
  view->Tap();
  Settle();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded", "opened", "impression", "paid", "closed", "clicked"}));
  EXPECT_EQ(heard.paid, 4200);
  // The script names no delivery, and by default the handlers run away from the test's thread.
  for (std::thread::id t : heard.threads) EXPECT_NE(t, std::this_thread::get_id()) << "the service's own thread";
  EXPECT_FALSE(view->GetResponseInfo().empty());
}

TEST_F(AdViewsTest, EventsCanBeScriptedOntoTheMainThreadAfterALatency) {
  Script script;
  script.delivery = Delivery::MainThread;
  script.latency = std::chrono::milliseconds(20);
  script.fill = false;
  script.failure = "Request Error: No ad to show.";
  service.SetScript(script);
  Heard heard;
  auto view = service.CreateBannerView("unit-c", AdSize::MediumRectangle(), AdPosition::Center);
  view->Listen(heard.Handlers());
  view->LoadAd({{{"collapsible", "center"}}});
  // WaitIdle is used without the step in Settle, so the answer is caught between being queued and
  // being delivered. The Step below then runs it on this thread.
  service.WaitIdle();
  EXPECT_TRUE(heard.events.empty()) << "waiting in the main-thread queue";
  engine::Engine::Step(1.0f / 60.0f);
  ASSERT_EQ(heard.events, (std::vector<std::string>{"failed:Request Error: No ad to show."}));
  EXPECT_EQ(heard.threads.front(), std::this_thread::get_id());
  EXPECT_FALSE(view->loaded());
}

TEST_F(AdViewsTest, ADestroyedViewRaisesNothingAndAnOlderLoadIsSuperseded) {
  Heard heard;
  auto view = service.CreateBannerView("unit-d", AdSize::MediumRectangle(), AdPosition::Center);
  view->Listen(heard.Handlers());
  Script slow;
  slow.latency = std::chrono::milliseconds(30);
  service.SetScript(slow);
  // The 30 ms latency keeps this load pending while the next one is made, so the two calls give
  // one loaded event instead of two.
  view->LoadAd({});
  view->LoadAd({});
  Settle();
  EXPECT_EQ(heard.events, (std::vector<std::string>{"loaded"})) << "only the last load answers";
  view->LoadAd({});
  // Destroyed while its third load is still pending: the event count stays at 1 and the service no
  // longer lists the view.
  view->Destroy();
  Settle();
  EXPECT_EQ(heard.events.size(), 1u);
  EXPECT_TRUE(service.bannerViews().empty());
}

TEST_F(AdViewsTest, NativeAdsCarryTheirPartsAndRegistrationCanAnswerFalse) {
  Script script;
  // One failure is used up by the first registration, so the same icon is refused once and
  // accepted on the second try. A null object is refused as well, and registered() lists just the
  // successful part.
  script.registerFailures = 1;
  script.nativeImages = false;
  service.SetScript(script);
  std::shared_ptr<NativeAd> got;
  // Atomic because the callback may run on the service's thread; got is read after Settle.
  std::atomic<int> answers{0};
  AdLoader loader("unit-n");
  loader.OnNativeAdLoaded([&](std::shared_ptr<NativeAd> ad) {
    got = std::move(ad);
    ++answers;
  });
  loader.LoadAd({});
  Settle();
  ASSERT_EQ(answers.load(), 1);
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->GetIconTexture());
  EXPECT_TRUE(got->GetImageTextures().empty());
  EXPECT_FALSE(got->GetHeadlineText().empty());
  EXPECT_FALSE(got->GetCallToActionText().empty());
  engine::GameObject* icon = engine::GameObject::Create("Icon");
  EXPECT_FALSE(got->RegisterIconImageGameObject(icon));
  EXPECT_TRUE(got->RegisterIconImageGameObject(icon));
  EXPECT_FALSE(got->RegisterHeadlineTextGameObject(nullptr));
  EXPECT_EQ(got->registered(), (std::vector<std::string>{"icon"}));

  Script empty;
  empty.fill = false;
  empty.failure = "No fill.";
  service.SetScript(empty);
  std::string failure;
  AdLoader failing("unit-n");
  failing.OnAdFailedToLoad([&](const AdError& e) { failure = e.message; });
  failing.LoadAd({});
  Settle();
  EXPECT_EQ(failure, "No fill.");
}

TEST_F(AdViewsTest, EveryCallIsRecordedInTheDataFolder) {
  // Set before the view is created, so that the Create call is recorded too.
  service.UseDataFolder(dataDir());
  auto view = service.CreateBannerView("unit-r", AdSize::MediumRectangle(), AdPosition::Center);
  view->LoadAd({{{"collapsible", "center"}}});
  view->Hide();
  Settle();
  std::ifstream in(dataDir() / "ad_views.jsonl");
  std::stringstream text;
  text << in.rdbuf();
  const std::string lines = text.str();
  EXPECT_NE(lines.find(R"("call":"BannerView.Create")"), std::string::npos) << lines;
  EXPECT_NE(lines.find(R"("args":{"collapsible":"center"})"), std::string::npos) << lines;
  EXPECT_NE(lines.find(R"("call":"BannerView.Hide")"), std::string::npos) << lines;
  EXPECT_EQ(service.CountCalls("BannerView.LoadAd"), 1);
}

TEST_F(AdViewsTest, ARunsScriptFileSetsTheOutcomeAndABrokenOneIsIgnored) {
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // UseDataFolder reads it.
  std::ofstream(dataDir() / "ad_views_script.json") << R"({"fill": false, "failure": "scripted", "paidMicros": 7})";
  service.UseDataFolder(dataDir());
  EXPECT_FALSE(service.script().fill);
  EXPECT_EQ(service.script().failure, "scripted");
  EXPECT_EQ(service.script().paidMicros, 7);
  // Drops the scripted values, so a fill of true further down shows that the broken file changed
  // nothing.
  service.Reset();
  std::ofstream(dataDir() / "ad_views_script.json", std::ios::trunc) << "{not json";
  service.UseDataFolder(dataDir());
  EXPECT_TRUE(service.script().fill);
}

TEST_F(AdViewsTest, TestBannersAreDrawnAndATapOnTheStripCollapsesIt) {
  service.SetDrawTestAds(true);
  auto view = service.CreateBannerView("unit-o", AdSize::AnchoredAdaptive(AdSize::kFullWidth), AdPosition::Bottom);
  Heard heard;
  view->Listen(heard.Handlers());
  view->LoadAd({{{"collapsible", "bottom"}}});
  // The load is answered in the first round, and the overlay gets another frame before its object
  // is looked up.
  Settle();
  Settle();
  AdViewOverlay* overlay = AdViewOverlay::Ensure();
  engine::GameObject* drawn = overlay->ViewOf(view->id());
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->activeInHierarchy());
  auto* button = drawn->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  // Invokes the strip's own button, so the tap travels from the overlay to the view instead of
  // through view->Tap().
  button->onClick().Invoke();
  Settle();
  EXPECT_FALSE(view->expanded());
  view->Hide();
  Settle();
  // Hiding keeps the drawn object and switches it off, so the pointer can still be used here.
  EXPECT_FALSE(drawn->activeSelf());
}

}  // namespace
}  // namespace platform::adview
