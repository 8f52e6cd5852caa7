#pragma once
// A logged-in SDK client against the stand-in backend, an in-house controller with view templates
// built from data, and helpers to wait for the backend and read the creative folder.

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/prefs.h"
#include "engine/net/web_request.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/ads/qev_interstitial_ads.h"
#include "sdk/ads/qev_video_ads.h"
#include "tests/sdk/core/client/client_fixture.h"

namespace qev::testing {

class AdsTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    // The expected ad types depend on this size: a portrait screen makes the first loads ask for
    // types 1, 4 and 6, and the video and full-screen getters then give the portrait slots.
    engine::Screen::SetSize(1080, 1920);  // portrait
    ClearAdEvents();
  }
  void TearDown() override {
    // Goes before the base teardown, because listeners capture locals of the finished test by
    // reference and must not be called while the client is taken down.
    ClearAdEvents();
    ClientTest::TearDown();
  }
  static void ClearAdEvents() {
    AdInhouseController::OnAdClickEvent.Clear();
    AdInhouseController::OnAdOpenedEvent.Clear();
    AdInhouseController::OnAdCloseEvent.Clear();
    AdInhouseController::OnAdLoadFailEvent.Clear();
    AdInhouseController::OnAdOpenFailEvent.Clear();
  }

  std::string Folder() const { return (dataDir() / "adinhouse").string(); }
  // Gives false when the folder does not exist yet, so it can be asked before the first download.
  bool HasCreative(const std::string& name) const { return std::filesystem::is_regular_file(Folder() + "/" + name); }
  // Every file name anywhere under the data folder (stray temporary files included).
  std::set<std::string> FilesUnderData() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) {
      // Names are relative to the data folder, so a creative appears with its subfolder, as in
      // adinhouse/icon.png.
      if (entry.is_regular_file()) names.insert(std::filesystem::relative(entry.path(), dataDir()).string());
    }
    return names;
  }

  // A dormant template (never started itself) built from an object description.
  static engine::GameObject* Template(const engine::Json& description) {
    return engine::Prefabs::Build(description, nullptr, "ads-test", true);
  }
  // The wait time is spliced in as text: 5 becomes 5.000000, which is still a valid JSON number.
  // Each ref value has to match an id further down, either on a child object (close) or on one of
  // its components (img, txt, circle).
  static engine::Json InterstitialTemplate(float waitTime = 5) {
    return engine::Json::parse(R"({"name": "FullScreenAd",
      "components": [{"type": "QEVInterstitialAds", "adsImage": {"ref": "img"}, "closeBtn": {"ref": "close"},
                      "countDownText": {"ref": "txt"}, "countDownCircle": {"ref": "circle"}, "waitTime": )" +
                               std::to_string(waitTime) + R"(}],
      "children": [
        {"name": "Creative", "components": [{"type": "RawImage", "id": "img"}, {"type": "Button"}]},
        {"name": "Close", "id": "close", "components": [{"type": "Button"}]},
        {"name": "CountDown", "components": [{"type": "Text", "id": "txt"}]},
        {"name": "Circle", "components": [{"type": "Image", "id": "circle"}]}]})");
  }
  // The refs work as in the interstitial template. The install button's object starts inactive and
  // the player is set to loop.
  static engine::Json VideoTemplate() {
    return engine::Json::parse(R"({"name": "VideoAd",
      "components": [{"type": "QEVVideoAds", "videoPlayer": {"ref": "player"}, "closeBtn": {"ref": "close"},
                      "installBtn": {"ref": "install"}, "countDownText": {"ref": "txt"}, "countDownCircle": {"ref": "circle"},
                      "width": 320, "height": 180}],
      "children": [
        {"name": "Video", "components": [{"type": "RawImage"}, {"type": "VideoPlayer", "id": "player", "isLooping": true},
                                          {"type": "Button"}]},
        {"name": "Close", "id": "close", "components": [{"type": "Button"}]},
        {"name": "Install", "id": "install", "active": false, "components": [{"type": "Button"}]},
        {"name": "CountDown", "components": [{"type": "Text", "id": "txt"}]},
        {"name": "Circle", "components": [{"type": "Image", "id": "circle"}]}]})");
  }

  AdInhouseController* MakeController(const std::string& name = "AdInhouse") {
    engine::GameObject* go = engine::GameObject::Create(name);
    AdInhouseController* made = go->AddComponent<AdInhouseController>();
    // Both orientations get a template of their own built from the same description, so spawned
    // views carry the same name whichever one is used.
    made->verticalInterstitialAdsTemplate = Template(InterstitialTemplate())->GetComponent<QEVInterstitialAds>();
    made->landscapeInterstitialAdsTemplate = Template(InterstitialTemplate())->GetComponent<QEVInterstitialAds>();
    made->verticalVideoAdsTemplate = Template(VideoTemplate())->GetComponent<QEVVideoAds>();
    made->landscapeVideoAdsTemplate = Template(VideoTemplate())->GetComponent<QEVVideoAds>();
    return made;
  }

  // Logs in with a controller in the scene and waits until the first loads have filled its slots.
  AdInhouseController* StartLoggedIn() {
    MakeClient();
    AdInhouseController* controller = MakeController();
    // This returns after the login and does not itself look at the slots, so callers go on with
    // WaitForSlots or a wait of their own. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    EXPECT_TRUE(LogIn(client));
    return controller;
  }
  // Needs the icon, the full-screen ad and the video together. A test that withdraws one of these
  // campaigns has to wait for the remaining slots itself.
  bool WaitForSlots(AdInhouseController* controller) {
    return StepUntil([controller] {
      return controller->adsStore.GetIconAd() && controller->adsStore.GetInterstitialAd() && controller->adsStore.GetVideoAd();
    });
  }
  // Steps until no request of the main loop is running (answers handled, follow-up requests done).
  bool Settle() {
    const bool idle = StepUntil([] { return engine::WebRequest::runningCount() == 0; });
    // One more frame runs after the count has reached zero, for work left over from the last
    // answer. The result was taken before this frame, so a request started in it is not waited
    // for.
    engine::Engine::Step(1.0f / 60);
    return idle;
  }
  // Counts by the name in the address, not by the file name a campaign item gives. Several items
  // that share one address therefore add up under one name.
  size_t CreativeRequests(const std::string& name) {
    return standIn.server().RequestCount(std::string(backend::AdsService::kCreativePrefix) + name);
  }
  size_t Requests(const char* path) { return standIn.server().RequestCount(path); }
  backend::AdsService& ads() { return standIn.ads(); }
};

}  // namespace qev::testing
