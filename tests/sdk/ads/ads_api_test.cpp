// The ads API against the stand-in backend, the local ad cache and the creative folder's rules.
#include <gtest/gtest.h>

#include <fstream>

#include "sdk/ads/creative_files.h"
#include "sdk/ads/qev_ads.h"
#include "tests/sdk/ads/ads_fixture.h"

namespace qev::testing {
namespace {

using backend::AdsService;

// Checks the ads calls, the local ad cache and the rules for creative files. The API tests set or
// script the backend's answer, make the call, and step frames until the callback has run, because
// answers arrive only while the engine steps. The cache tests need no backend: they put small
// files in a folder and vary the screen size, since both decide which ad is returned. The last
// test calls the name, address and content rules directly.
class AdsApiTest : public AdsTest {
 protected:
  // The base fixture has to be up before the client is made, and the client before it can log in.
  // The tests start with a token because a call such as LoadAds fails without one.
  void SetUp() override {
    AdsTest::SetUp();
    MakeClient();
    ASSERT_TRUE(LogIn(client));
  }
};

TEST_F(AdsApiTest, TheAdSourceIsTheServersNumberOrOutHouse) {
  struct Case {
    std::string body;
    int expected;
  };
  // A whole number may have a sign and white space around it, and is not limited to a range of
  // sources: " 7\n" gives 7 and "-4" gives -4. Text, a fraction, an empty body or a number too big
  // for an int gives 1.
  const std::vector<Case> cases = {{"0", 0}, {"1", 1}, {"2", 2}, {" 7\n", 7}, {"+3", 3}, {"-4", -4}, {"abc", 1},
                                   {"", 1},  {"1.5", 1}, {"99999999999", 1}, {"--1", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("body '" + c.body + "'");
    ads().SetAdSource(6, c.body);
    // Empty until the callback runs, which keeps "no answer yet" apart from the valid answer 0.
    std::optional<int> answer;
    QEVAds::GetAdSource(6, [&](AdSourceType source) { answer = static_cast<int>(source); });
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, c.expected);
  }
  const auto asked = standIn.server().Requests(AdsService::kAdSourcePath);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().call.Param("type"), "6");

  // Offline: OutHouse without a request.
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  std::optional<int> offline;
  QEVAds::GetAdSource(7, [&](AdSourceType source) { offline = static_cast<int>(source); });
  ASSERT_TRUE(StepUntil([&] { return offline.has_value(); }));
  EXPECT_EQ(*offline, 1);
}

TEST_F(AdsApiTest, AConfigurationThatCannotBeUsedIsTheDefault) {
  // A script, where present, replaces the backend's normal answer; a null config leaves the stored
  // one alone. An empty object is not null, so "keys missing" does set a configuration without
  // keys.
  struct Case {
    const char* name;
    std::optional<backend::Script> script;
    nlohmann::ordered_json config;
    int limit;
    bool first;
  };
  backend::Script empty;
  empty.status = 200;
  empty.body = "";
  backend::Script failure;
  failure.status = 500;
  // The first case differs from both defaults, 60 and true, so falling back to them by mistake
  // would fail it.
  const std::vector<Case> cases = {
      {"answer", std::nullopt, {{"fileLimitCount", 12}, {"enableFirstRequestAds", false}}, 12, false},
      {"keys missing", std::nullopt, nlohmann::ordered_json::object(), 60, true},
      {"empty body", empty, nullptr, 60, true},
      {"server error", failure, nullptr, 60, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise a script from the case before could answer this one.
    standIn.server().ClearScripts();
    if (c.script) standIn.server().AddScript(AdsService::kConfigPath, *c.script);
    if (!c.config.is_null()) ads().SetConfig(c.config);
    std::vector<QEVAds::AdsConfig> answers;
    QEVAds::GetConfig([&](const QEVAds::AdsConfig& config) { answers.push_back(config); });
    ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
    // A second callback would arrive in these extra frames; the handler must run exactly once per
    // request.
    StepFor(0.1f);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].fileLimitCount, c.limit);
    EXPECT_EQ(answers[0].enableFirstRequestAds, c.first);
  }
  // A handler that fails runs once more with the defaults.
  standIn.server().ClearScripts();
  ads().SetConfig({{"fileLimitCount", 3}, {"enableFirstRequestAds", false}});
  std::vector<int> limits;
  QEVAds::GetConfig([&](const QEVAds::AdsConfig& config) {
    limits.push_back(config.fileLimitCount);
    // Throws on the first call only, so the repeat with the defaults can finish: 3 is recorded
    // first, then 60.
    if (limits.size() == 1) throw std::runtime_error("handler failed");
  });
  ASSERT_TRUE(StepUntil([&] { return limits.size() == 2; }));
  EXPECT_EQ(limits, (std::vector<int>{3, 60}));
}

TEST_F(AdsApiTest, LoadsAndReportsTravelAsTheBackendExpects) {
  // The outer optional says whether the callback ran, the inner one whether there was a campaign.
  std::optional<std::optional<Campaign>> loaded;
  QEVAds::LoadAds(7, [&](const std::optional<Campaign>& c) { loaded = c; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return loaded.has_value(); }));
  ASSERT_TRUE(loaded->has_value());
  EXPECT_EQ((*loaded)->id, "sample-7");
  ASSERT_EQ((*loaded)->ads.size(), 1u);
  EXPECT_EQ((*loaded)->ads[0].name, "video_landscape.mp4");
  EXPECT_EQ((*loaded)->ads[0].url, ads().CreativeUrl("video_landscape.mp4"));

  ads().SetCampaign(2, std::nullopt);
  // Without the reset the wait would end at once on the previous answer. Having no campaign is a
  // success with an empty value, not a failure.
  loaded.reset();
  QEVAds::LoadAds(2, [&](const std::optional<Campaign>& c) { loaded = c; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return loaded.has_value(); }));
  EXPECT_FALSE(loaded->has_value());

  bool reported = false;
  QEVAds::ActionAds(ActionAdsData::AdsActionType::Click, 5, "camp-9", [&] { reported = true; });
  ASSERT_TRUE(StepUntil([&] { return reported; }));
  const auto posts = standIn.server().Requests(AdsService::kInteractPath);
  ASSERT_EQ(posts.size(), 1u);
  // Compared as text, so the key order counts too: the click travels as act 2 and the ad type as
  // 5.
  EXPECT_EQ(posts[0].call.body, R"({"campId":"camp-9","act":2,"type":5})");
  EXPECT_EQ(posts[0].call.Header("Content-Type"), "application/json");

  // Without a login the calls fail with 403 before any request.
  client->qevToken = "";
  std::optional<std::int64_t> status;
  QEVAds::LoadAds(1, nullptr, [&](std::int64_t code, const std::string&) { status = code; });
  ASSERT_TRUE(StepUntil([&] { return status.has_value(); }));
  EXPECT_EQ(*status, 403);
}

TEST_F(AdsApiTest, WithoutAClientNothingIsAskedAndNothingCalled) {
  engine::Engine::Reset();
  // Clears the requests of the setup's login, so the empty list at the end speaks only for the
  // calls below.
  standIn.server().ClearRequests();
  // One counter serves the success and failure callbacks alike, so neither kind may run.
  int calls = 0;
  QEVAds::GetConfig([&](const QEVAds::AdsConfig&) { ++calls; });
  QEVAds::GetAdSource(4, [&](AdSourceType) { ++calls; });
  QEVAds::LoadAds(4, [&](const std::optional<Campaign>&) { ++calls; }, [&](std::int64_t, const std::string&) { ++calls; });
  StepFor(0.2f);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(standIn.server().Requests().empty());
}

class AdsStoreTest : public engine::testing::EngineTest {
 protected:
  std::string folder() const { return (dataDir() / "adinhouse").string(); }
  // One byte is enough, as the cache tests depend on the file existing and not on its content.
  void Touch(const std::string& name) {
    std::filesystem::create_directories(folder());
    std::ofstream(folder() + "/" + name) << "x";
  }
  static AdsItem Item(int type, std::string name) {
    AdsItem item;
    item.type = type;
    item.name = std::move(name);
    item.installLink = "https://example.com";
    return item;
  }
};

TEST_F(AdsStoreTest, AnAdCountsOnlyWhileItsFileExists) {
  Campaign campaign;
  campaign.id = "c";
  QEVAdsStore store;
  // Types 4 and 6 fill the portrait image and video, 5 and 7 the landscape ones, and 1 the icon.
  // Type 0 has a file too, yet asking for it yields no ad.
  for (const auto& [type, name] : std::vector<std::pair<int, std::string>>{{1, "i.png"}, {4, "p.jpg"}, {5, "l.png"}, {6, "p.mp4"}, {7, "l.mp4"}, {0, "z"}, {8, "e"}}) {
    Touch(name);
    store.UpdateAdsData(campaign, Item(type, name), folder());
  }
  // On a portrait screen even a request for the landscape kind returns the portrait file.
  engine::Screen::SetSize(1080, 1920);
  EXPECT_EQ(store.GetAdsData(QEVAdsType::AdFullLandscape)->fileName, "p.jpg");  // orientation decides
  EXPECT_EQ(store.GetAdsData(QEVAdsType::VideoAdLandscape)->fileName, "p.mp4");
  engine::Screen::SetSize(800, 800);  // a square screen counts as landscape
  EXPECT_EQ(store.GetAdsData(QEVAdsType::AdFullPortrait)->fileName, "l.png");
  EXPECT_EQ(store.GetVideoAd()->fileName, "l.mp4");
  EXPECT_FALSE(store.GetAdsData(static_cast<QEVAdsType>(0)));
  EXPECT_FALSE(store.banner.has_value());

  // The file goes after its record was stored, so the check for it must happen at each read, not
  // just on update.
  std::filesystem::remove(folder() + "/i.png");
  EXPECT_FALSE(store.GetIconAd());
  EXPECT_TRUE(store.icon.has_value());  // the record stays, only unusable
  // Clears the landscape video alone. The screen is still square, so GetVideoAd looks for that one
  // and finds nothing, while the portrait record stays. The unknown value 9 must be tolerated.
  store.ResetAds(QEVAdsType::VideoAdLandscape);
  store.ResetAds(static_cast<QEVAdsType>(9));
  EXPECT_FALSE(store.GetVideoAd());
  EXPECT_TRUE(store.videoPortrait.has_value());
}

TEST(CreativeRulesTest, NamesAddressesAndContent) {
  // Refused are empty names, the two dot names, path separators and control characters. Dots
  // within a longer name are fine, as in "a..b.mp4".
  for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/abs", "tab\tname", "nul\x01", "del\x7f"}) EXPECT_FALSE(creative::IsSafeName(bad)) << bad;
  for (const char* good : {"icon.png", "..hidden", "a..b.mp4", "名前.png"}) EXPECT_TRUE(creative::IsSafeName(good)) << good;
  // A refused name gives an empty path instead of one that leads out of the folder.
  EXPECT_EQ(creative::PathFor("/data/adinhouse", "../x"), "");

  // Plain http passes only for the loopback hosts, with or without a port; the scheme's case does
  // not matter.
  for (const char* ok : {"https://cdn.example.com/a.png", "HTTPS://cdn.example.com/a", "http://127.0.0.1:8080/a.png", "http://localhost/a",
                         "http://[::1]:9/a"}) {
    EXPECT_TRUE(creative::IsAllowedUrl(ok)) << ok;
  }
  // The whole host must match: "127.0.0.1.example.com" merely begins like loopback. User info
  // before the host and an https address without a host are refused too.
  for (const char* no : {"http://example.com/a.png", "http://127.0.0.1.example.com/a", "http://user@127.0.0.1/a", "ftp://127.0.0.1/a",
                         "file:///etc/passwd", "https://", "javascript:alert(1)", ""}) {
    EXPECT_FALSE(creative::IsAllowedUrl(no)) << no;
  }

  const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a, 0};
  const std::vector<std::uint8_t> jpeg = {0xff, 0xd8, 0xff, 0xe0};
  // The "ftyp" marker sits at offset 4, behind four other bytes, so a check of the first bytes
  // alone would miss it.
  const std::vector<std::uint8_t> mp4 = {0, 0, 0, 0x20, 'f', 't', 'y', 'p', 'i', 's', 'o', 'm'};
  const std::string html = "<!DOCTYPE html><html>";
  EXPECT_TRUE(creative::LooksLikeCreative(png));
  EXPECT_TRUE(creative::LooksLikeCreative(jpeg));
  EXPECT_TRUE(creative::LooksLikeCreative(mp4));
  // A web page delivered in place of an image must not pass as a creative, and neither must empty
  // content.
  EXPECT_FALSE(creative::LooksLikeCreative(std::span(reinterpret_cast<const std::uint8_t*>(html.data()), html.size())));
  EXPECT_FALSE(creative::LooksLikeCreative({}));
}

}  // namespace
}  // namespace qev::testing
