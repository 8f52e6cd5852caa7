// The video player against the sample creatives: which frame shows when, the controls, the end
// event, render targets, and files that are no video.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render2d/render_texture.h"
#include "engine/render2d/texture.h"
#include "engine/ui/raw_image.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

const std::string kLandscape = std::string(ONELINE_SOURCE_DIR) + "/backend/creatives/video_landscape.mp4";
const std::string kPortrait = std::string(ONELINE_SOURCE_DIR) + "/backend/creatives/video_portrait.mp4";

// The sample videos carry their frame number as eight black or white 20-pixel cells along the top.
int FrameNumberOn(const Texture& texture) {
  int value = 0;
  // Pixel row 0 is at the bottom, so the middle of the cells, 10 pixels under the top edge, is
  // counted down from the height: row 169 in a picture 180 tall.
  const int y = texture.height() - 1 - 10;
  for (int bit = 0; bit < 8; ++bit) {
    const Color c = texture.GetPixel(bit * 20 + 10, y);
    // The leftmost cell is the highest bit: white in the sixth and seventh cells alone reads
    // 00000110, frame 6. The cut at half brightness allows for the off-black and off-white shades
    // that lossy compression leaves.
    value = value * 2 + ((c.r + c.g + c.b) / 3 > 0.5f ? 1 : 0);
  }
  return value;
}

// A file that cannot be opened gives an empty vector and no error, so callers check the size.
std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class VideoTest : public testing::EngineTest {
 protected:
  // The file is set after the component is added, and playback begins with a later engine step.
  // Each call overwrites raw, so with two players it refers to the second one's image.
  VideoPlayer* MakePlayer(const std::string& file, bool loop = false) {
    GameObject* go = GameObject::Create("Video");
    raw = go->AddComponent<RawImage>();
    VideoPlayer* player = go->AddComponent<VideoPlayer>();
    player->url = file;
    player->isLooping = loop;
    return player;
  }
  RawImage* raw = nullptr;
};

TEST(VideoDecoderTest, ReadsTheSampleFrameByFrame) {
  for (const auto& [path, w, h] : {std::tuple{kLandscape, 320, 180}, std::tuple{kPortrait, 180, 320}}) {
    VideoDecoder decoder;
    ASSERT_TRUE(decoder.Open(path)) << decoder.error();
    EXPECT_EQ(decoder.width(), w);
    EXPECT_EQ(decoder.height(), h);
    EXPECT_DOUBLE_EQ(decoder.frameRate(), 24.0);
    EXPECT_NEAR(decoder.length(), 4.0, 1e-3);
    Texture2D texture(w, h);
    int frames = 0;
    while (decoder.Next()) {
      ASSERT_TRUE(decoder.CopyTo(texture));
      // The counter starts at 0 like the numbers in the picture, so a dropped, doubled or swapped
      // frame fails here. Frame 12, for example, is due at 12 / 24 = 0.5 s.
      EXPECT_EQ(FrameNumberOn(texture), frames) << path;
      EXPECT_NEAR(decoder.frameTime(), frames / 24.0, 1e-3);
      ++frames;
    }
    // The loop stops as soon as Next returns false; these two checks tell a real end from a
    // decoding error.
    EXPECT_TRUE(decoder.ended());
    EXPECT_EQ(decoder.error(), "");
    EXPECT_EQ(frames, 96);
    // Rewinding starts the same frames again.
    ASSERT_TRUE(decoder.Rewind());
    ASSERT_TRUE(decoder.Next());
    ASSERT_TRUE(decoder.CopyTo(texture));
    EXPECT_EQ(FrameNumberOn(texture), 0);
  }
}

TEST_F(VideoTest, ShowsTheFrameDueAtEachMomentOfTheClock) {
  VideoPlayer* player = MakePlayer(kLandscape);
  Engine::Step(0.25f);  // plays once enabled and given a file: the first picture at once
  ASSERT_TRUE(player->isPlaying());
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_EQ(raw->texture(), player->texture());
  // The first step shows frame 0 without using up its 0.25 s, so the first round of the loop below
  // lands on 0.25 s and not on 0.5 s.
  EXPECT_EQ(player->frame(), 0);
  EXPECT_EQ(FrameNumberOn(*player->texture()), 0);

  // Each step lands on the frame due at that time, skipping the ones in between.
  for (int quarter = 1; quarter <= 10; ++quarter) {
    Engine::Step(0.25f);
    EXPECT_NEAR(player->time(), quarter * 0.25, 1e-6);
    // A quarter of a second at 24 frames per second is 6 frames; the tenth round stands at 2.5 s,
    // frame 60.
    EXPECT_EQ(player->frame(), quarter * 6);
    EXPECT_EQ(FrameNumberOn(*player->texture()), quarter * 6);
  }

  // The picture is the decoder's own frame, pixel for pixel, whatever the run's backend.
  VideoDecoder direct;
  ASSERT_TRUE(direct.Open(kLandscape));
  // The first Next yields frame 0, so it takes 61 calls to reach frame 60, where the player now
  // stands.
  for (int i = 0; i <= 60; ++i) ASSERT_TRUE(direct.Next());
  Texture2D expected(320, 180);
  ASSERT_TRUE(direct.CopyTo(expected));
  EXPECT_EQ(player->texture()->pixels(), expected.pixels());
}

TEST_F(VideoTest, UnscaledTimeKeepsPlayingWhileTheGameIsPaused) {
  VideoPlayer* unscaled = MakePlayer(kLandscape);
  VideoPlayer* scaled = MakePlayer(kPortrait);
  // The other player keeps its default mode, which is the one expected to ignore the time scale.
  scaled->timeUpdateMode = VideoPlayer::TimeUpdateMode::GameTime;
  Engine::Step(0.25f);
  // The scale changes after the first step, so both players already show frame 0 when the game
  // stops.
  Time::SetTimeScale(0);
  Engine::Advance(1.0f, 0.25f);
  EXPECT_EQ(unscaled->frame(), 24);
  EXPECT_EQ(scaled->frame(), 0);
  Time::SetTimeScale(1);
}

TEST_F(VideoTest, PauseHoldsStopRewindsPlayResumes) {
  VideoPlayer* player = MakePlayer(kLandscape);
  Engine::Step(0.25f);
  Engine::Advance(1.0f, 0.25f);
  player->Pause();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(player->isPaused());
  // The second spent in pause is not caught up later: 24 frames before it and 0.5 * 24 = 12 after
  // the resume make 36.
  Engine::Advance(1.0f, 0.25f);
  EXPECT_EQ(player->frame(), 24);
  player->Play();
  Engine::Advance(0.5f, 0.25f);
  EXPECT_EQ(player->frame(), 36);

  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->time(), 0);
  Engine::Advance(1.0f, 0.25f);
  EXPECT_FALSE(player->isPlaying());
  player->Play();
  // Read with no step in between: by the time Play returns, the texture is back at frame 0. The
  // next step then counts in full, 0.5 s or 12 frames, unlike the first step of a new player.
  EXPECT_EQ(FrameNumberOn(*player->texture()), 0);
  Engine::Step(0.5f);
  EXPECT_EQ(player->frame(), 12);
}

TEST_F(VideoTest, TheEndIsAnnouncedOnceAPassAndStopsUnlessLooping) {
  for (const bool loop : {false, true}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    VideoPlayer* player = MakePlayer(kLandscape, loop);
    int ends = 0;
    player->loopPointReached.Add([&](VideoPlayer*) { ++ends; });
    Engine::Step(0.25f);
    Engine::Advance(4.0f, 0.25f);  // 4 s: the last frame has shown, the pass is over
    EXPECT_EQ(ends, 1);
    Engine::Advance(5.0f, 0.25f);  // 9 s
    if (loop) {
      // The looping player passes its end at 4 s and 8 s, and at 9 s is one second into its third
      // pass, frame 24.
      EXPECT_EQ(ends, 2);
      EXPECT_TRUE(player->isPlaying());
      EXPECT_EQ(player->frame(), 24);
      EXPECT_EQ(FrameNumberOn(*player->texture()), 24);
    } else {
      EXPECT_EQ(ends, 1);
      EXPECT_FALSE(player->isPlaying());
      // After the end the last picture stays up: 96 frames are numbered 0 to 95.
      EXPECT_EQ(FrameNumberOn(*player->texture()), 95);
    }
    // The listener refers to this round's ends, so the player is destroyed before that variable
    // goes out of scope.
    Object::DestroyImmediate(player->gameObject());
  }
}

TEST_F(VideoTest, DrawsIntoARenderTargetScaledToItsSize) {
  VideoPlayer* player = MakePlayer(kLandscape);
  auto target = RenderTexture::MakeOwned(player, 640, 360, 1);
  player->targetTexture = target;
  Engine::Step(0.25f);
  EXPECT_EQ(player->texture(), target);
  const auto before = target->revision();
  Engine::Step(0.25f);
  EXPECT_GT(target->revision(), before);
  // Twice the size: each number cell is 40 pixels wide.
  int value = 0;
  for (int bit = 0; bit < 8; ++bit) {
    const Color c = target->GetPixel(bit * 40 + 20, 360 - 1 - 20);
    value = value * 2 + ((c.r + c.g + c.b) / 3 > 0.5f ? 1 : 0);
  }
  // The first step showed frame 0 and the second reached 0.25 s, which is frame 6.
  EXPECT_EQ(value, 6);
}

TEST_F(VideoTest, ARenderTargetGoesWithItsOwner) {
  const size_t before = RenderTexture::CreatedCount();
  GameObject* owner = GameObject::Create("Owner");
  auto target = RenderTexture::MakeOwned(owner, 1920, 1080, 1);
  auto unowned = std::make_shared<RenderTexture>(8, 8);
  EXPECT_EQ(RenderTexture::CreatedCount(), before + 2);
  // Four bytes a pixel, about 8 MB for this size.
  EXPECT_EQ(target->pixels().size(), 1920u * 1080u * 4u);
  Object::Destroy(owner);
  Engine::Step(0.1f);  // the destroy lands at the end of this frame
  Engine::Step(0.1f);
  // The test's own pointer keeps the object alive, so it can still be asked; what went with the
  // owner is the pixel memory and its place in the count.
  EXPECT_FALSE(target->IsCreated());
  EXPECT_TRUE(target->pixels().empty());
  EXPECT_TRUE(unowned->IsCreated());
  EXPECT_EQ(RenderTexture::CreatedCount(), before + 1);
  // Without an owner, a texture is released with its last reference.
  unowned.reset();
  EXPECT_EQ(RenderTexture::CreatedCount(), before);
}

TEST_F(VideoTest, AFileThatIsNoVideoIsAnErrorNotACrash) {
  const auto sample = ReadAll(kLandscape);
  // The "header only" case copies the first 600 bytes, which would run past the end of a shorter
  // file.
  ASSERT_GT(sample.size(), 1000u);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    bool exists = true;
  };
  std::vector<Case> cases = {
      {"missing", {}, false},
      {"empty", {}},
      {"html", {'<', 'h', 't', 'm', 'l', '>', 'n', 'o', '<', '/', 'h', 't', 'm', 'l', '>'}},
      {"header only", std::vector<std::uint8_t>(sample.begin(), sample.begin() + 600)},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = (dataDir() / (std::string(c.name) + ".mp4")).string();
    if (c.exists) {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    }
    // A fresh capture per case, so the count of 1 below is not raised by the case before.
    LogCapture log;
    VideoPlayer* player = MakePlayer(path);
    std::string reported;
    // Added before the first step, because the file is tried during the steps that follow and a
    // later listener would miss the message.
    player->errorReceived.Add([&](VideoPlayer*, const std::string& message) { reported = message; });
    Engine::Advance(1.0f, 0.25f);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(reported.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[VideoPlayer] Cannot play"));
    // Not tried again every frame.
    EXPECT_EQ(log.Count("[VideoPlayer] Cannot play"), 1u);
    Object::DestroyImmediate(player->gameObject());
  }

  // A file cut in the middle plays what it holds and ends without a crash.
  std::vector<std::uint8_t> half(sample.begin(), sample.begin() + static_cast<std::ptrdiff_t>(sample.size() / 2));
  VideoDecoder decoder;
  // An MP4 file may keep its index at the end, where the cut removes it. Both outcomes are
  // therefore accepted: it opens and ends early, or it refuses with an error text.
  if (decoder.OpenMemory(half)) {
    // The cap of 1000 in the loop keeps a decoder that never reports its end from hanging the
    // test.
    int frames = 0;
    while (decoder.Next() && frames < 1000) ++frames;
    EXPECT_LT(frames, 96);
    EXPECT_TRUE(decoder.ended());
  } else {
    EXPECT_FALSE(decoder.error().empty());
  }
}

}  // namespace
}  // namespace engine
