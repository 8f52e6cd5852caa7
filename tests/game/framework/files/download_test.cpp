// Downloads against a loopback server, driven by the engine's frame loop on a manual clock:
// failures by status and transport, the stall time-out on game time, a body without a length,
// the owner's destruction, reachability queries and the short form of a URL.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/net/web_request.h"
#include "engine/render2d/sprite.h"
#include "engine/render2d/texture.h"
#include "tests/engine/assets/media_fixture.h"
#include "game/framework/file_extend.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/engine/net/test_server.h"
#include "tests/game/framework/files/file_server.h"

namespace {

using namespace std::chrono_literals;
using engine::Engine;
using engine::LogCapture;
using engine::LogLevel;
using engine::Time;
using files_test::FileServer;

struct Runner : engine::Component {};

struct StageRecord {
  std::string name;
  int level = 0;
  float minArea = 0;
  float maxArea = 1;
  ENGINE_JSON_FIELDS(name, level, minArea, maxArea)
};

// A 3 x 2 PNG image.
const std::string& PngBytes() {
  static const std::string bytes = [] {
    const auto path = std::filesystem::temp_directory_path() / ("oneline-files-" + std::to_string(::getpid()) + ".png");
    engine::testing::WriteImage(path, 3, 2, [](int x, int) { return engine::Color(x / 2.0f, 0, 1, 1); });
    const auto data = engine::testing::ReadFile(path);
    std::filesystem::remove(path);
    return std::string(data.begin(), data.end());
  }();
  return bytes;
}

FileServer::Bodies Bodies() {
  return {
      {"/image.png", {"image/png", PngBytes()}},
      {"/stage.json", {"application/json", R"({"name":"Level_3","level":3,"minArea":0.25,"unknown":[1,2]})"}},
      {"/broken.json", {"application/json", R"({"name":"Level_3",)"}},
      {"/array.json", {"application/json", "[1,2]"}},
      {"/mistyped.json", {"application/json", R"({"level":"three"})"}},
      {"/empty", {"text/plain", ""}},
  };
}

struct TextureOutcome {
  int calls = 0;
  FileStatus status = FileStatus::Download;
  std::shared_ptr<engine::Texture2D> texture;
};

class DownloadTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    runner_ = engine::GameObject::Create("Runner")->AddComponent<Runner>();
    progressToken_ = FileExtend::OnProcessChanged.Add([this](float p) { progress_.push_back(p); });
    engine::DownloadHandlerTexture::SetDecoder(
        [](std::span<const std::uint8_t> bytes, std::string& error) { return engine::Texture2D::Decode(bytes, error); });
  }
  void TearDown() override {
    engine::DownloadHandlerTexture::SetDecoder(nullptr);
    FileExtend::OnProcessChanged.Remove(progressToken_);
    EngineTest::TearDown();
    EXPECT_EQ(engine::WebRequest::runningCount(), 0u);
  }

  FileExtend::TextureResult Record(TextureOutcome& out) {
    return [&out](std::shared_ptr<engine::Texture2D> texture, FileStatus status) {
      ++out.calls;
      out.status = status;
      out.texture = std::move(texture);
    };
  }

  // Frames of dt seconds until done() holds or a few seconds of real time have passed.
  static bool FramesUntil(const std::function<bool()>& done, float dt, std::chrono::milliseconds pause = 1ms) {
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Engine::Step(dt);
      std::this_thread::sleep_for(pause);
    }
    return true;
  }

  FileServer server_{Bodies()};
  Runner* runner_ = nullptr;
  std::vector<float> progress_;
  engine::Event<float>::Token progressToken_ = 0;
};

TEST_F(DownloadTest, FailedTextureDownloadsReportFailWithTheErrorText) {
  struct Case {
    std::string url;
    std::string logged;
  };
  const Case cases[] = {
      {server_.Url("/status/404"), "404"},
      {server_.Url("/status/500"), "500"},
      {server_.Url("/status/200"), ""},  // a body that is no image
      {"http://127.0.0.1:" + std::to_string(engine::testing::ClosedPort()) + "/x.png", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    LogCapture log;
    TextureOutcome out;
    runner_->StartCoroutine(FileExtend::DOLoadTexture(Record(out), c.url));
    ASSERT_TRUE(FramesUntil([&] { return out.calls > 0; }, 1.0f / 60));
    Engine::StepFrames(2);
    EXPECT_EQ(out.calls, 1);
    EXPECT_EQ(out.status, FileStatus::Fail);
    EXPECT_EQ(out.texture, nullptr);
    const auto lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_FALSE(lines[0].text.empty());
    EXPECT_NE(lines[0].text.find(c.logged), std::string::npos) << lines[0].text;
  }
}

// The log shows the address shortened, without its query (a signed one would leak).
TEST_F(DownloadTest, TextureDownloadDeliversTheDecodedImage) {
  const std::string url = server_.Url("/image.png") + "?X-Signature=secret-token";
  LogCapture log;
  TextureOutcome out;
  runner_->StartCoroutine(FileExtend::DOLoadTexture(Record(out), url));
  ASSERT_TRUE(FramesUntil([&] { return out.calls > 0; }, 1.0f / 60));
  EXPECT_EQ(out.status, FileStatus::Success);
  ASSERT_NE(out.texture, nullptr);
  EXPECT_EQ(out.texture->width(), 3);
  EXPECT_EQ(out.texture->height(), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[FileHelper] DOLoadTexture:  " + FileExtend::HideUrl(server_.Url("/image.png"))));
  EXPECT_FALSE(log.Contains("secret-token"));
  EXPECT_FALSE(log.Contains("http://"));
}

TEST_F(DownloadTest, SpriteCoversTheWholeTextureFromItsLowerLeftCorner) {
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  const auto record = [&](std::shared_ptr<engine::Sprite> sprite) { sprites.push_back(std::move(sprite)); };
  runner_->StartCoroutine(FileExtend::DOLoadSprite(server_.Url("/image.png"), record));
  runner_->StartCoroutine(FileExtend::DOLoadSprite(server_.Url("/status/404"), record));
  runner_->StartCoroutine(FileExtend::DOLoadSprite(server_.Url("/stalled"), record, 0.5));
  runner_->StartCoroutine(FileExtend::DOLoadSprite(server_.Url("/image.png"), nullptr));
  ASSERT_TRUE(FramesUntil([&] { return sprites.size() == 3; }, 1.0f / 60));
  int made = 0;
  for (const auto& sprite : sprites) {
    if (!sprite) continue;
    ++made;
    EXPECT_EQ(sprite->rect().x, 0.0f);
    EXPECT_EQ(sprite->rect().y, 0.0f);
    EXPECT_EQ(sprite->rect().width, 3.0f);
    EXPECT_EQ(sprite->rect().height, 2.0f);
    EXPECT_EQ(sprite->pivot().x, 0.0f);
    EXPECT_EQ(sprite->pivot().y, 0.0f);
    EXPECT_EQ(sprite->texture()->width(), 3);
  }
  EXPECT_EQ(made, 1);
  server_.Release();
}

TEST_F(DownloadTest, ResultMayBeAbsent) {
  LogCapture log;
  const auto handle = runner_->StartCoroutine(FileExtend::DOLoadTexture(nullptr, server_.Url("/status/404")));
  ASSERT_TRUE(FramesUntil([&] { return !handle.IsRunning(); }, 1.0f / 60));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "404"));
}

TEST_F(DownloadTest, StalledBodyTimesOutAfterFiveSecondsOfGameTime) {
  const std::string url = server_.Url("/stalled") + "?X-Signature=secret-token";
  LogCapture log;
  TextureOutcome out;
  Time::SetTimeScale(0);  // the stall clock stands still while the game is frozen
  runner_->StartCoroutine(FileExtend::DOLoadTexture(Record(out), url));
  ASSERT_TRUE(FramesUntil([&] { return !progress_.empty() && progress_.back() == 0.5f; }, 0.5f));
  Engine::StepFrames(120, 0.5f);
  EXPECT_EQ(out.calls, 0);

  Time::SetTimeScale(1);
  Engine::StepFrames(4, 1.0f);
  EXPECT_EQ(out.calls, 0);
  Engine::Step(1.0f);
  EXPECT_EQ(out.calls, 1);
  EXPECT_EQ(out.status, FileStatus::TimeOut);
  EXPECT_EQ(out.texture, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[FileHelper] DOLoadTexture: " + FileExtend::HideUrl(server_.Url("/stalled")) + " TimeOut"));
  EXPECT_FALSE(log.Contains("secret-token"));
  EXPECT_EQ(engine::WebRequest::runningCount(), 0u);
}

TEST_F(DownloadTest, StallTimeOutIsAParameter) {
  TextureOutcome out;
  runner_->StartCoroutine(FileExtend::DOLoadTexture(Record(out), server_.Url("/stalled"), 0.5));
  ASSERT_TRUE(FramesUntil([&] { return !progress_.empty() && progress_.back() == 0.5f; }, 0.0f));
  Engine::Step(0.25f);
  EXPECT_EQ(out.calls, 0);
  Engine::Step(0.25f);
  EXPECT_EQ(out.status, FileStatus::TimeOut);
}

TEST_F(DownloadTest, BodyWithoutALengthIsNoStallWhileBytesKeepComing) {
  // A piece every 20 ms for about a second; at 4 ms a frame a stall needs 400 ms without a byte.
  server_.SetTrickle(PngBytes(), std::max<std::size_t>(1, PngBytes().size() / 50));
  TextureOutcome out;
  runner_->StartCoroutine(FileExtend::DOLoadTexture(Record(out), server_.Url("/unsized")));
  ASSERT_TRUE(FramesUntil([&] { return out.calls > 0; }, 0.05f, 4ms));
  EXPECT_GT(Time::time(), 5.0f);  // far longer than the time-out, in game time
  for (float p : progress_) EXPECT_EQ(p, 0.0f);  // no length: the progress never moved
  EXPECT_EQ(out.status, FileStatus::Success);
  ASSERT_NE(out.texture, nullptr);
  EXPECT_EQ(out.texture->width(), 3);
}

TEST_F(DownloadTest, DestroyedOwnerEndsTheDownloadSilently) {
  TextureOutcome out;
  runner_->StartCoroutine(FileExtend::DOLoadTexture(Record(out), server_.Url("/stalled")));
  ASSERT_TRUE(FramesUntil([&] { return !progress_.empty() && progress_.back() == 0.5f; }, 0.0f));
  EXPECT_EQ(engine::WebRequest::runningCount(), 1u);
  engine::Object::Destroy(runner_->gameObject());
  Engine::Step(0.1f);
  EXPECT_EQ(engine::WebRequest::runningCount(), 0u);
  server_.Release();
  Engine::StepFrames(20, 1.0f);
  EXPECT_EQ(out.calls, 0);
}

TEST_F(DownloadTest, JsonDownloadsDecodePlainRecords) {
  struct Case {
    const char* path;
    FileStatus status;
    const char* logged;  // nullptr: no line
  };
  const Case cases[] = {
      {"/stage.json", FileStatus::Success, nullptr},
      {"/status/404", FileStatus::Fail, nullptr},
      {"/status/503", FileStatus::Fail, nullptr},
      {"/empty", FileStatus::Fail, nullptr},
      {"/broken.json", FileStatus::Exception, "[FileHelper] DODownloadJson: "},
      {"/array.json", FileStatus::Exception, "[FileHelper] DODownloadJson: JSON text is not an object"},
      {"/mistyped.json", FileStatus::Exception, "[FileHelper] DODownloadJson: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    int calls = 0;
    FileStatus status = FileStatus::Download;
    std::optional<StageRecord> record;
    runner_->StartCoroutine(FileExtend::DODownloadJson<StageRecord>(
        [&](std::optional<StageRecord> r, FileStatus s) {
          ++calls;
          record = std::move(r);
          status = s;
        },
        server_.Url(c.path)));
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }, 1.0f / 60));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(record.has_value(), c.status == FileStatus::Success);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged));
    } else {
      EXPECT_TRUE(log.Lines().empty());
    }
  }
}

TEST_F(DownloadTest, JsonRecordTakesKnownMembersAndKeepsDefaults) {
  std::optional<StageRecord> record;
  const auto handle = runner_->StartCoroutine(
      FileExtend::DODownloadJson<StageRecord>([&](std::optional<StageRecord> r, FileStatus) { record = std::move(r); }, server_.Url("/stage.json")));
  ASSERT_TRUE(FramesUntil([&] { return !handle.IsRunning(); }, 1.0f / 60));
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->name, "Level_3");
  EXPECT_EQ(record->level, 3);
  EXPECT_FLOAT_EQ(record->minArea, 0.25f);
  EXPECT_FLOAT_EQ(record->maxArea, 1.0f);  // absent: the default stays

  const auto silent = runner_->StartCoroutine(FileExtend::DODownloadJson<StageRecord>(nullptr, server_.Url("/stage.json")));
  ASSERT_TRUE(FramesUntil([&] { return !silent.IsRunning(); }, 1.0f / 60));
}

TEST_F(DownloadTest, ReachabilityQueriesReadThePlatform) {
  struct Case {
    engine::NetworkReachability reachability;
    bool connected;
    const char* type;
  };
  const Case cases[] = {{engine::NetworkReachability::NotReachable, false, "Unknow"},
                        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, true, "Mobile"},
                        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, true, "Wifi"}};
  for (const Case& c : cases) {
    engine::Application::SetInternetReachability(c.reachability);
    FileExtend::network = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_EQ(FileExtend::NetworkType(), c.type);
    EXPECT_EQ(FileExtend::network, c.reachability);
    FileExtend::network = engine::NetworkReachability::ReachableViaCarrierDataNetwork;
    EXPECT_EQ(FileExtend::IsConnected(), c.connected);
    EXPECT_EQ(FileExtend::isConnected, c.connected);
    EXPECT_EQ(FileExtend::network, c.reachability);
  }
}

TEST_F(DownloadTest, WithoutANetworkADownloadReportsItsOwnOutcome) {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  EXPECT_FALSE(FileExtend::IsConnected());
  TextureOutcome out;
  const std::string url = "http://127.0.0.1:" + std::to_string(engine::testing::ClosedPort()) + "/x.png";
  runner_->StartCoroutine(FileExtend::DOLoadTexture(Record(out), url));
  ASSERT_TRUE(FramesUntil([&] { return out.calls > 0; }, 1.0f / 60));
  EXPECT_EQ(out.status, FileStatus::Fail);  // NoInternet is the callers' to give
}

TEST_F(DownloadTest, LastCreatedComponentIsTheInstance) {
  auto* first = engine::GameObject::Create("A")->AddComponent<FileExtend>();
  EXPECT_EQ(FileExtend::instance.get(), first);
  auto* second = engine::GameObject::Create("B")->AddComponent<FileExtend>();
  EXPECT_EQ(FileExtend::instance.get(), second);
}

TEST(HideUrlTest, KeepsTheLastThreePieces) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"a/b", ""},
      {"a/b/c", "a/b/c"},
      {"a/b/c/d", "b/c/d"},
      {"a/b/c/", "b/c/"},
      {"http://cdn.example/img/icon.png", "cdn.example/img/icon.png"},
      {"//", "//"},
  };
  for (const auto& [url, shortUrl] : cases) EXPECT_EQ(FileExtend::HideUrl(url), shortUrl) << url;
}

}  // namespace
