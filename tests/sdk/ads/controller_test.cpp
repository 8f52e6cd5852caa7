// The in-house controller: configuration after login, creative downloads and the stored cache,
// hostile names and broken downloads, the show step and the single instance.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/serial/atomic_file.h"
#include "engine/render2d/texture.h"
#include "engine/ui/raw_image.h"
#include "sdk/ads/creative_image.h"
#include "tests/engine/render2d/claimed_size_images.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace qev::testing {
namespace {

using backend::AdsService;

// Builds a campaign answer with its id and its list of items. The id given here is what a filled
// slot later reports as its own.
nlohmann::ordered_json CampaignOf(const std::string& id, std::vector<nlohmann::ordered_json> items) {
  return {{"id", id}, {"ads", items}};
}
// The address and the name are independent: the creative is fetched from the address and stored in
// the folder under the name, so one served file can stand for many creatives.
nlohmann::ordered_json Item(int type, const std::string& url, const std::string& name, const std::string& link = "https://example.com/app") {
  return {{"type", type}, {"url", url}, {"name", name}, {"installLink", link}};
}

class ControllerTest : public AdsTest {};

bool HasErrorLine(const engine::LogCapture& log) {
  // Kept in a local so that both iterators belong to the same container.
  const auto lines = log.Lines();
  return std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; });
}

TEST_F(ControllerTest, AfterLoginTheCreativesAreDownloadedAndCached) {
  AdInhouseController* controller = StartLoggedIn();
  ASSERT_TRUE(WaitForSlots(controller));
  EXPECT_EQ(AdInhouseController::Instance(), controller);
  EXPECT_EQ(controller->adsFolder, Folder());
  // Portrait screen: the icon, the portrait full-screen ad and the portrait video.
  auto loaded = ads().LoadedTypes();
  // The three loads may reach the backend in any order, so the types are sorted before they are
  // compared.
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, (std::vector<int>{1, 4, 6}));
  for (const char* name : {"icon.png", "full_portrait.jpg", "video_portrait.mp4"}) EXPECT_TRUE(HasCreative(name)) << name;
  const auto video = controller->adsStore.GetVideoAd();
  ASSERT_TRUE(video);
  EXPECT_EQ(video->id, "sample-6");
  EXPECT_EQ(video->type, QEVAdsType::VideoAdPortrait);
  EXPECT_EQ(video->filePath, Folder() + "/video_portrait.mp4");
  EXPECT_EQ(video->urlRedirect, "https://play.google.com/store/apps/details?id=com.oneline.sample6");

  // The stored cache names every slot, in order.
  const auto stored = nlohmann::ordered_json::parse(engine::Prefs::GetString("qev_ads_inhouse"));
  std::vector<std::string> keys;
  for (const auto& [key, value] : stored.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"icon", "banner", "square", "adFullPortrait", "adFullLandscape", "videoPortrait",
                                            "videoLandscape"}));
  EXPECT_EQ(stored["videoPortrait"]["fileName"], "video_portrait.mp4");
  EXPECT_EQ(stored["videoPortrait"]["type"], 6);
  // An empty slot is written as null and not left out, which is why all seven keys are present
  // after three downloads.
  EXPECT_TRUE(stored["banner"].is_null());

  // The next run reads the cache and fetches nothing it already has.
  engine::Engine::Reset();
  engine::Prefs::Reload();
  standIn.server().ClearRequests();
  AdInhouseController* next = StartLoggedIn();
  ASSERT_TRUE(StepUntil([next] { return next->adsStore.GetVideoAd().has_value(); }));
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Requests(AdsService::kConfigPath), 1u);
  // The configuration is asked for once more, but the slots filled from the cache need no load and
  // no download.
  EXPECT_EQ(Requests(AdsService::kLoadPath), 0u);
  EXPECT_EQ(CreativeRequests("video_portrait.mp4"), 0u);
  EXPECT_TRUE(next->IsVideoRewardAdsReady());
  EXPECT_TRUE(next->IsInterstitialAdsReady());
}

TEST_F(ControllerTest, EveryLoginFetchesTheConfigurationAgainAndOfflineNothingIsReady) {
  AdInhouseController* controller = StartLoggedIn();
  ASSERT_TRUE(WaitForSlots(controller));
  // Raises the login event by hand in place of a second login. The first login made one
  // configuration request, so the count must become 2.
  QEVClient::OnLoginSuccess.Invoke();
  ASSERT_TRUE(StepUntil([&] { return Requests(AdsService::kConfigPath) == 2; }));
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  // Going offline does not empty the slots: once the network is back, the video is ready again
  // without a new load.
  EXPECT_FALSE(controller->IsVideoRewardAdsReady());
  EXPECT_FALSE(controller->IsInterstitialAdsReady());
  engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(controller->IsVideoRewardAdsReady());
}

TEST_F(ControllerTest, HostileCreativeNamesAreNeitherDownloadedNorRecorded) {
  const std::string url = ads().CreativeUrl("icon.png");
  // The items share a good address and a valid type, so the name is the one reason to refuse them.
  // The names cover a parent step, both kinds of separator, an empty name, the two dot names and a
  // control character.
  ads().SetCampaign(1, CampaignOf("c1", {Item(1, url, "../escape.png"), Item(1, url, "sub/dir.png"), Item(1, url, "sub\\dir.png"),
                                         Item(1, url, ""), Item(1, url, ".."), Item(1, url, "."),
                                         Item(1, url, std::string("bell\x07.png"))}));
  engine::LogCapture log;
  AdInhouseController* controller = StartLoggedIn();
  // The video comes from another campaign, so waiting for it shows that a refused icon campaign
  // does not hold up the rest.
  ASSERT_TRUE(StepUntil([&] { return controller->adsStore.GetVideoAd().has_value(); }));
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(controller->adsStore.icon.has_value());
  EXPECT_EQ(CreativeRequests("icon.png"), 0u);
  // This is where ../escape.png would land when joined to the creative folder.
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "escape.png"));
  // Seven lines for seven items: each name is judged, although all the items have type 1 and
  // compete for the same slot.
  EXPECT_EQ(log.Count("[AdInhouse] Creative skipped"), 7u);
  for (const auto& file : FilesUnderData()) EXPECT_TRUE(file == "prefs.json" || file.starts_with("adinhouse/")) << file;
}

TEST_F(ControllerTest, AStoredPathIsRebuiltFromTheFolderAndTheCheckedName) {
  std::filesystem::create_directories(Folder());
  std::ofstream(Folder() + "/icon.png") << "x";
  // A real file outside the creative folder, so the banner entry below cannot fail merely because
  // its file is absent.
  const std::string outside = (dataDir() / "outside.png").string();
  std::ofstream(outside) << "x";
  // The icon has a good name but a foreign path, the banner a name that leads out of the folder,
  // the square no fields and the portrait ad a null. The remaining slots are not mentioned at all.
  nlohmann::ordered_json stored = {
      {"icon", {{"id", "c"}, {"type", 1}, {"fileName", "icon.png"}, {"urlRedirect", "https://a"}, {"filePath", "/elsewhere/icon.png"}}},
      {"banner", {{"id", "c"}, {"type", 2}, {"fileName", "../outside.png"}, {"urlRedirect", ""}, {"filePath", outside}}},
      {"square", nlohmann::ordered_json::object()},
      {"adFullPortrait", nullptr}};
  QEVAdsStore read;
  std::string error;
  // Bad entries do not make the read fail; each just leaves its own slot empty.
  ASSERT_TRUE(QEVAdsStore::Read(stored.dump(), Folder(), read, error)) << error;
  ASSERT_TRUE(read.GetIconAd());
  // The stored path is ignored and the folder is joined with the name. The file holds a single x,
  // so Read does not check that it is a picture.
  EXPECT_EQ(read.GetIconAd()->filePath, Folder() + "/icon.png");
  EXPECT_FALSE(read.banner.has_value());
  EXPECT_FALSE(read.GetSquareAd());
  EXPECT_FALSE(read.adFullPortrait.has_value());

  // Text that is no store leaves the cache in memory as it was, with an error line.
  engine::Prefs::SetString("qev_ads_inhouse", "{not json");
  engine::LogCapture log;
  AdInhouseController* controller = StartLoggedIn();
  // Unreadable text does not stop the controller: the slots are filled from the backend as on a
  // first run.
  ASSERT_TRUE(WaitForSlots(controller));
  EXPECT_TRUE(HasErrorLine(log));
}

TEST_F(ControllerTest, ACutOrUnusableDownloadLeavesNoCreativeAndIsFetchedAgain) {
  struct Case {
    const char* name;
    std::function<void(backend::StandInBackend&)> spoil;
  };
  // Each entry spoils the icon in one way. The scripted faults have times set to 1 so that the
  // second fetch gets through, while replaced content stays until the good icon is put back. A
  // picture of 16000 by 16000 has 256 million pixels, about 1 GB at four bytes each, though its
  // file is small.
  const std::vector<Case> cases = {
      {"connection dropped mid-body",
       [](backend::StandInBackend& t) {
         backend::Script cut;
         cut.closeConnection = true;
         cut.bytesBeforeClose = 700;
         cut.times = 1;
         t.server().AddScript("/creatives/icon.png", cut);
       }},
      {"an html error page", [](backend::StandInBackend& t) { t.ads().PutCreative("icon.png", "<html><body>Service unavailable</body></html>"); }},
      {"server error",
       [](backend::StandInBackend& t) {
         backend::Script fail;
         fail.status = 503;
         fail.times = 1;
         t.server().AddScript("/creatives/icon.png", fail);
       }},
      {"larger than the limit", [](backend::StandInBackend&) {}},
      {"a picture header of 16000 pixels a side",
       [](backend::StandInBackend& t) { t.ads().PutCreative("icon.png", engine::testing::AsText(engine::testing::PngClaiming(16000, 16000))); }},
      {"png magic over bytes that do not decode",
       [](backend::StandInBackend& t) { t.ads().PutCreative("icon.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(600, 'x')); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from nothing: the engine is reset before its folder is deleted, and old
    // scripts are cleared before the new fault is added.
    engine::Engine::Reset();
    engine::Prefs::DeleteAll();
    std::filesystem::remove_all(Folder());
    standIn.server().ClearScripts();
    standIn.server().ClearRequests();
    c.spoil(standIn);
    engine::LogCapture log;
    MakeClient();
    // Built by hand and not through StartLoggedIn, because the size limit has to be in place
    // before login starts the downloads.
    AdInhouseController* controller = MakeController();
    if (std::string(c.name) == "larger than the limit") controller->maxCreativeBytes = 1000;
    ASSERT_TRUE(LogIn(client));
    ASSERT_TRUE(StepUntil([&] {
      // The number of running requests can touch zero between a campaign answer and its download,
      // so the three loads and the icon request must have been seen as well.
      return Requests(AdsService::kLoadPath) >= 3 && CreativeRequests("icon.png") >= 1 && engine::WebRequest::runningCount() == 0;
    }));
    StepFor(0.2f);
    EXPECT_FALSE(HasCreative("icon.png"));
    EXPECT_FALSE(controller->adsStore.GetIconAd());
    // A failed download must not leave its partly written temporary file behind either.
    for (const auto& file : FilesUnderData()) EXPECT_EQ(file.find(".tmp"), std::string::npos) << file;
    EXPECT_TRUE(HasErrorLine(log));

    // The next load fetches it again.
    controller->maxCreativeBytes = 32u * 1024u * 1024u;
    std::vector<std::uint8_t> icon;
    ASSERT_TRUE(engine::serial::ReadWholeFile(AdsService::SampleFolder() + "/icon.png", icon).ok());
    standIn.ads().PutCreative("icon.png", std::string(icon.begin(), icon.end()));
    controller->LoadIconAd();
    ASSERT_TRUE(StepUntil([&] { return controller->adsStore.GetIconAd().has_value(); }));
    EXPECT_TRUE(HasCreative("icon.png"));
    // One failed fetch and one after the explicit load. A higher number would mean that the
    // controller had retried by itself.
    EXPECT_EQ(CreativeRequests("icon.png"), 2u);
  }
}

TEST_F(ControllerTest, OnlyHttpsOrLoopbackAddressesAreFetched) {
  // The items have three different types, so none is dropped in favour of a later one. The ftp
  // address points to loopback and is still refused, so the host alone does not make an address
  // acceptable.
  ads().SetCampaign(1, CampaignOf("c1", {Item(1, "ftp://127.0.0.1/icon.png", "a.png"), Item(2, "http://ads.example.com/icon.png", "b.png"),
                                         Item(3, "file:///etc/passwd", "c.png")}));
  engine::LogCapture log;
  AdInhouseController* controller = StartLoggedIn();
  ASSERT_TRUE(StepUntil([&] { return controller->adsStore.GetVideoAd().has_value(); }));
  ASSERT_TRUE(Settle());
  // One line for each item. The sample video still arrives, so the refusals do not affect the
  // other campaigns.
  EXPECT_EQ(log.Count("only https addresses are accepted"), 3u);
  EXPECT_FALSE(controller->adsStore.icon.has_value());
  EXPECT_FALSE(controller->adsStore.banner.has_value());
  EXPECT_FALSE(std::filesystem::exists(Folder() + "/a.png"));
}

TEST_F(ControllerTest, AWideCampaignFetchesOnlyTheLastCreativeOfEachSlotKind) {
  // 900 items, types 1 to 9 in turn: 100 of each slot kind and 200 of no slot.
  std::vector<nlohmann::ordered_json> items;
  // The type is i % 9 + 1, so the last full round starts at 891: c891.png has type 1 and c897.png
  // type 7, while 898 and 899 have types 8 and 9 and belong to no slot.
  for (int i = 0; i < 900; ++i) items.push_back(Item(i % 9 + 1, ads().CreativeUrl("icon.png"), "c" + std::to_string(i) + ".png"));
  ads().SetCampaign(1, CampaignOf("wide", items));
  // The other two campaigns are withdrawn, since they could put their own creatives into slots 4
  // and 6.
  ads().SetCampaign(4, std::nullopt);
  ads().SetCampaign(6, std::nullopt);
  engine::LogCapture log;
  AdInhouseController* controller = StartLoggedIn();
  ASSERT_TRUE(StepUntil([&] { return controller->adsStore.videoLandscape.has_value() && controller->adsStore.icon.has_value(); }));
  ASSERT_TRUE(Settle());
  // The items share one address, so this is the number of all downloads: one for each of the seven
  // slot kinds.
  EXPECT_EQ(CreativeRequests("icon.png"), 7u);
  const auto slots = controller->adsStore.Slots();
  for (size_t kind = 0; kind < slots.size(); ++kind) {
    ASSERT_TRUE(slots[kind]->has_value()) << kind;
    // Slot 0 must hold c891.png and slot 6 c897.png, the last item of each type.
    EXPECT_EQ((*slots[kind])->fileName, "c" + std::to_string(891 + kind) + ".png");
    EXPECT_EQ((*slots[kind])->id, "wide");
  }
  // Seven entries in the folder also means that no temporary file is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Folder()), std::filesystem::directory_iterator()), 7);
  // 900 items less the 7 fetched gives 893, reported in a single line and not one for each item.
  EXPECT_EQ(log.Count("[AdInhouse] Campaign \"wide\": 893 of its 900 creatives left out"), 1u);
}

TEST_F(ControllerTest, ACreativeOnDiskThatCannotBeShownIsRemovedAndFetchedAgain) {
  // The broken file can be met in two ways: through a slot read from the stored cache, or as a
  // file already present when a campaign names it. Both must end in one new download.
  for (const bool stored : {true, false}) {
    SCOPED_TRACE(stored ? "recorded in the stored cache" : "only in the folder");
    engine::Engine::Reset();
    engine::Prefs::DeleteAll();
    standIn.server().ClearRequests();
    std::filesystem::create_directories(Folder());
    // The file begins with the eight bytes of the PNG signature, so a look at its start would
    // accept it; it takes decoding to find that it is broken.
    std::ofstream(Folder() + "/icon.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << "broken on disk";
    if (stored) {
      nlohmann::ordered_json cache = {
          {"icon", {{"id", "old"}, {"type", 1}, {"fileName", "icon.png"}, {"urlRedirect", ""}, {"filePath", Folder() + "/icon.png"}}}};
      engine::Prefs::SetString("qev_ads_inhouse", cache.dump());
    }
    engine::LogCapture log;
    AdInhouseController* controller = StartLoggedIn();
    ASSERT_TRUE(StepUntil([&] { return CreativeRequests("icon.png") == 1 && controller->adsStore.GetIconAd().has_value(); }));
    // The id shows that the slot was filled by the new campaign and not kept from the stored
    // entry, whose id is old.
    EXPECT_EQ(controller->adsStore.GetIconAd()->id, "sample-1");
    EXPECT_EQ(log.Count("[AdInhouse] Creative"), 1u);
    std::string why;
    // The file has the same name as the broken one, so this checks that its content was replaced.
    EXPECT_TRUE(IsShowableCreativeFile(Folder() + "/icon.png", why)) << why;
  }
}

TEST_F(ControllerTest, APictureAsLargeAsTheDownloadsAllowIsShown) {
  // A valid picture followed by 21 MB that no decoder reads.
  std::vector<std::uint8_t> icon;
  ASSERT_TRUE(engine::serial::ReadWholeFile(AdsService::SampleFolder() + "/icon.png", icon).ok());
  std::string large(icon.begin(), icon.end());
  // Zero bytes after the end of the picture make the file large without changing what is decoded.
  large.resize(large.size() + 21'000'000, '\0');
  // PNG data is served under a .jpg name, so the kind of picture has to be told from the content
  // and not from the ending.
  ads().PutCreative("full_portrait.jpg", large);
  AdInhouseController* controller = StartLoggedIn();
  ASSERT_TRUE(WaitForSlots(controller));
  controller->ShowInterstitial(nullptr);
  auto* view = engine::Object::FindObjectsOfType<QEVInterstitialAds>(true).front();
  // The texture is looked at after one frame, once the new view has had a chance to run.
  engine::Engine::Step(0.01f);
  ASSERT_NE(view->adsImage->texture(), nullptr);
  // 128 is the width of the icon, which shows that the padded file itself was decoded.
  EXPECT_EQ(view->adsImage->texture()->width(), 128);
}

TEST_F(ControllerTest, ACampaignFillsTheSlotsOfItsItemsTypes) {
  // The answer to the load for type 4 also carries a video. An item goes to the slot of its own
  // type, not to the one that was asked for; types 0 and 8 lie outside the slots 1 to 7.
  ads().SetCampaign(4, CampaignOf("mixed", {Item(4, ads().CreativeUrl("full_portrait.jpg"), "full_portrait.jpg"),
                                            Item(6, ads().CreativeUrl("video_portrait.mp4"), "v.mp4"),
                                            Item(0, ads().CreativeUrl("icon.png"), "zero.png"),
                                            Item(8, ads().CreativeUrl("icon.png"), "eight.png")}));
  // With the video campaign gone, the video slot can be filled from the mixed campaign alone.
  ads().SetCampaign(6, std::nullopt);
  AdInhouseController* controller = StartLoggedIn();
  ASSERT_TRUE(StepUntil([&] { return controller->adsStore.GetVideoAd() && controller->adsStore.GetInterstitialAd(); }));
  EXPECT_EQ(controller->adsStore.GetVideoAd()->fileName, "v.mp4");
  EXPECT_EQ(controller->adsStore.GetVideoAd()->id, "mixed");
  // Types outside the slots fill nothing.
  ASSERT_TRUE(Settle());
  // The icon slot may hold the sample icon, since that campaign is still served. What must not
  // appear in these three slots is anything of another type.
  for (const auto& slot : {controller->adsStore.icon, controller->adsStore.banner, controller->adsStore.square}) {
    if (slot) {
      EXPECT_EQ(slot->type, QEVAdsType::Icon);
    }
  }
}

TEST_F(ControllerTest, ShowingEmptiesTheSlotReportsAndReloads) {
  AdInhouseController* controller = StartLoggedIn();
  ASSERT_TRUE(WaitForSlots(controller));
  std::vector<std::string> events;
  // The listeners write to a local by reference, which holds because TearDown clears the events
  // before another test can raise them.
  AdInhouseController::OnAdOpenedEvent.Add([&](const QEVAdsData& d) { events.push_back("opened " + d.id); });
  AdInhouseController::OnAdLoadFailEvent.Add([&](const std::exception& e) { events.push_back(e.what()); });
  AdInhouseController::OnAdOpenFailEvent.Add([&](const QEVAdsData&, const std::exception& e) { events.push_back(std::string("open failed ") + e.what()); });
  ads().SetCampaign(4, std::nullopt);  // the reload brings nothing

  int opened = 0;
  const size_t before = Requests(AdsService::kLoadPath);
  controller->OnShowInterstitialAd([&](const QEVAdsData& data) {
    EXPECT_EQ(data.type, QEVAdsType::AdFullPortrait);
    ++opened;
  });
  // The callback and the opened event run inside the call, so both are checked without stepping.
  // The report and the reload go over the network and are waited for.
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"opened sample-4"}));
  // The slot is emptied by the show itself, before the reload has an answer.
  EXPECT_FALSE(controller->IsInterstitialAdsReady());
  ASSERT_TRUE(StepUntil([&] { return ads().Interactions().size() == 1; }));
  EXPECT_EQ(ads().Interactions()[0].campId, "sample-4");
  EXPECT_EQ(ads().Interactions()[0].act, 1);
  EXPECT_EQ(ads().Interactions()[0].type, 4);

  // The shown ad's slot loads again (awaited, so that the next count is the next show's alone).
  ASSERT_TRUE(StepUntil([&] { return Requests(AdsService::kLoadPath) == before + 1; }));

  // A show without a usable ad raises the load failure and loads.
  const size_t loads = before + 1;
  controller->OnShowInterstitialAd([&](const QEVAdsData&) { ++opened; });
  EXPECT_EQ(opened, 1);
  // The slot is still empty because the campaign was withdrawn. The open callback is not called,
  // so the number opened stays at 1.
  EXPECT_EQ(events.back(), "Load Ad AdFullPortrait failed");
  ASSERT_TRUE(StepUntil([&] { return Requests(AdsService::kLoadPath) == loads + 1; }));

  // A failing open callback is reported; the report and the reload still happen.
  controller->OnShowVideoAd([](const QEVAdsData&) { throw std::runtime_error("no room"); });
  EXPECT_EQ(events.back(), "open failed no room");
  // Two reports in all, one for the first interstitial and one for this video. The show without an
  // ad sent none.
  ASSERT_TRUE(StepUntil([&] { return ads().Interactions().size() == 2; }));
}

TEST_F(ControllerTest, TheCreativeFolderIsEmptiedAtItsFileLimit) {
  // One below the limit and exactly at it: with a limit of 60, 59 files are kept and 60 are all
  // removed.
  for (const int files : {59, 60}) {
    SCOPED_TRACE(files);
    engine::Engine::Reset();
    std::filesystem::remove_all(Folder());
    std::filesystem::create_directories(Folder() + "/nested");
    for (int i = 0; i < files; ++i) std::ofstream(Folder() + "/f" + std::to_string(i) + ".png") << "x";
    // A file in a subfolder neither counts nor is deleted. With 59 files beside it there are 60 in
    // the whole tree, and still nothing is removed.
    std::ofstream(Folder() + "/nested/kept.png") << "x";
    // First loads are switched off so that no download adds to the files being counted.
    ads().SetConfig({{"fileLimitCount", 60}, {"enableFirstRequestAds", false}});
    MakeClient();
    MakeController();
    ASSERT_TRUE(LogIn(client));
    ASSERT_TRUE(StepUntil([&] { return Requests(AdsService::kConfigPath) >= 1; }));
    ASSERT_TRUE(Settle());
    size_t left = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) left += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(left, files == 60 ? 0u : 59u);
    EXPECT_TRUE(std::filesystem::exists(Folder() + "/nested/kept.png"));
    EXPECT_EQ(Requests(AdsService::kLoadPath), 0u);
    // Without this the next round's wait for a configuration request would be met by the one from
    // this round.
    standIn.server().ClearRequests();
  }
}

TEST_F(ControllerTest, OneLiveControllerAndLateAnswersAreDropped) {
  MakeClient();
  AdInhouseController* first = MakeController("First");
  AdInhouseController* second = MakeController("Second");
  // The handle turns empty when the component is destroyed, whereas the raw pointer would dangle
  // and must not be used after the steps below.
  engine::Handle<AdInhouseController> secondHandle(second);
  engine::Engine::Step(1.0f / 60);
  engine::Engine::Step(1.0f / 60);
  // The first controller keeps its place and the later one is removed, not the other way round.
  EXPECT_EQ(AdInhouseController::Instance(), first);
  EXPECT_FALSE(secondHandle);

  // A campaign answer that comes after its controller is gone changes nothing and fetches nothing.
  ASSERT_TRUE(LogIn(client));
  backend::Script slow;
  slow.delay = std::chrono::milliseconds(300);
  // Added before the configuration has been waited for, so that the campaign answers are still
  // under way when the controller is destroyed.
  standIn.server().AddScript(AdsService::kLoadPath, slow);
  ASSERT_TRUE(StepUntil([&] { return Requests(AdsService::kConfigPath) >= 1; }));
  ASSERT_TRUE(StepUntil([&] { return Requests(AdsService::kLoadPath) >= 1; }));
  // At least one load has reached the backend by now, but its answer is held back for 300 ms.
  engine::Object::Destroy(first->gameObject());
  engine::Engine::Step(1.0f / 60);
  EXPECT_EQ(AdInhouseController::Instance(), nullptr);
  ASSERT_TRUE(standIn.server().WaitForRequests(AdsService::kLoadPath, 3, std::chrono::seconds(10)));
  // One second is longer than the delay of 300 ms, so the late answers have come in before the
  // checks.
  StepFor(1.0f);
  EXPECT_EQ(CreativeRequests("icon.png"), 0u);
  // The folder was not even created, so no late answer got as far as storing a creative.
  EXPECT_FALSE(std::filesystem::exists(Folder()));

  // The next controller becomes the instance.
  AdInhouseController* third = MakeController("Third");
  engine::Engine::Step(1.0f / 60);
  // Destroying the first controller gave up its place, so a later one can take it within the same
  // run.
  EXPECT_EQ(AdInhouseController::Instance(), third);
}

}  // namespace
}  // namespace qev::testing
