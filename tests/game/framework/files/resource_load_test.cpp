// Loading the app's resources by kind on a later frame: each supported kind, raw bytes from a text
// asset, a missing resource and a kind the loader does not serve.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/framework/file_extend.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::Engine;

// Carries no behaviour of its own; it gives the tests a live component on which to start
// coroutines.
struct Runner : engine::Component {};

// What one load reported. The status starts at Download, which no test here expects, so a callback
// that never ran cannot pass for a result.
template <class T>
struct Loaded {
  int calls = 0;
  std::shared_ptr<T> asset;
  FileStatus status = FileStatus::Download;
};

class ResourceLoadTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    assets_ = std::make_unique<engine::testing::TempAssets>();
    engine::testing::WriteText(*assets_ / "Texts/note.txt", "hello\nworld");
    // 2205 mono frames at 22050 Hz last 0.1 s, the clip length expected below.
    engine::testing::WriteFile(*assets_ / "tracks/theme.wav", engine::testing::WavBytes(22050, 1, 16, 2205));
    engine::testing::WriteImage(*assets_ / "Images/pic.png", 4, 5, [](int, int) { return engine::Color(1, 0, 0, 1); });
    runner_ = engine::GameObject::Create("Runner")->AddComponent<Runner>();
  }
  void TearDown() override {
    // The engine goes down first, then the unused resources, and the folder with the files last.
    EngineTest::TearDown();
    engine::Resources::UnloadUnusedAssets();
    assets_.reset();
  }

  template <class T>
  Loaded<T>& Start(const std::string& path) {
    // The callback and keep_ share ownership, so the returned reference stays valid for the whole
    // test and a late callback still writes to a live object.
    auto loaded = std::make_shared<Loaded<T>>();
    keep_.push_back(loaded);
    runner_->StartCoroutine(FileExtend::DOLoadRes<T>(
        [loaded](std::shared_ptr<T> asset, FileStatus status) {
          ++loaded->calls;
          loaded->asset = std::move(asset);
          loaded->status = status;
        },
        path));
    return *loaded;
  }

  std::unique_ptr<engine::testing::TempAssets> assets_;
  Runner* runner_ = nullptr;
  // shared_ptr<void> lets results of different types share one list, and each still destroys its
  // real type.
  std::vector<std::shared_ptr<void>> keep_;
};

// Paths leave out the file extension. One text file serves both as a TextAsset and as raw bytes,
// and one image serves both as Texture2D and as its base Texture.
TEST_F(ResourceLoadTest, EachKindLoadsOnALaterFrame) {
  auto& text = Start<engine::TextAsset>("Texts/note");
  auto& bytes = Start<std::vector<std::uint8_t>>("Texts/note");
  auto& clip = Start<engine::AudioClip>("tracks/theme");
  auto& texture = Start<engine::Texture2D>("Images/pic");
  auto& base = Start<engine::Texture>("Images/pic");
  // Counts cannot be negative, so a zero sum proves that no callback ran inside StartCoroutine.
  EXPECT_EQ(text.calls + bytes.calls + clip.calls + texture.calls + base.calls, 0);

  Engine::StepFrames(2);
  EXPECT_EQ(text.status, FileStatus::Success);
  ASSERT_NE(text.asset, nullptr);
  EXPECT_EQ(text.asset->text(), "hello\nworld");
  EXPECT_EQ(bytes.status, FileStatus::Success);
  ASSERT_NE(bytes.asset, nullptr);
  EXPECT_EQ(std::string(bytes.asset->begin(), bytes.asset->end()), "hello\nworld");
  EXPECT_EQ(clip.status, FileStatus::Success);
  ASSERT_NE(clip.asset, nullptr);
  EXPECT_NEAR(clip.asset->length(), 0.1f, 1e-4);
  EXPECT_EQ(texture.status, FileStatus::Success);
  ASSERT_NE(texture.asset, nullptr);
  EXPECT_EQ(texture.asset->width(), 4);
  EXPECT_EQ(base.status, FileStatus::Success);
  ASSERT_NE(base.asset, nullptr);
  EXPECT_EQ(base.asset->height(), 5);
  for (int calls : {text.calls, bytes.calls, clip.calls, texture.calls, base.calls}) EXPECT_EQ(calls, 1);
}

TEST_F(ResourceLoadTest, MissingResourceIsNotFound) {
  auto& clip = Start<engine::AudioClip>("tracks/none");
  // The file exists but holds another kind, which is reported just like a missing file.
  auto& text = Start<engine::TextAsset>("Images/pic");  // an image is no text asset
  Engine::StepFrames(2);
  EXPECT_EQ(clip.calls, 1);
  EXPECT_EQ(clip.status, FileStatus::NotFound);
  EXPECT_EQ(clip.asset, nullptr);
  EXPECT_EQ(text.status, FileStatus::NotFound);
}

TEST_F(ResourceLoadTest, UnservedKindFailsAtOnce) {
  auto& sprite = Start<engine::Sprite>("Images/pic");
  // No frame has been stepped yet, so the failure must arrive inside StartCoroutine, unlike the
  // served kinds.
  EXPECT_EQ(sprite.calls, 1);
  EXPECT_EQ(sprite.status, FileStatus::Fail);
  EXPECT_EQ(sprite.asset, nullptr);
  // A load without a callback has nothing to report to; the check is that stepping through it does
  // not crash.
  runner_->StartCoroutine(FileExtend::DOLoadRes<engine::AudioClip>(nullptr, "tracks/theme"));
  Engine::StepFrames(2);
}

}  // namespace
