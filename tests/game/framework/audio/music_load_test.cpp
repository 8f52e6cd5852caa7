/*
 * Loads music tracks from a temporary asset folder through MusicManager's coroutines and checks
 * the reported clip and status, the installed clip and the source's state. SetUp writes two tracks
 * and builds a music object that becomes active only once it is configured. Load collects the
 * callback results in loads, and Seconds advances the engine so that loading and fades can finish.
 * The current clip is static, so it is cleared both before and after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/framework/file_extend.h"
#include "game/framework/music_manager.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;

class MusicLoadTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    MusicManager::SetCurrentClip(nullptr);
    // At 1000 Hz one sample lasts a millisecond, so the tracks are 3 s and 2 s long and outlast
    // each wait of up to 1 s that follows a start.
    engine::testing::WriteFile(assets / "tracks/theme.wav", engine::testing::WavBytes(1000, 1, 16, 3000));
    engine::testing::WriteFile(assets / "tracks/other.wav", engine::testing::WavBytes(1000, 1, 16, 2000));
    GameObject* go = GameObject::Create("MusicManager");
    // Kept inactive until the source and the default clip are in place, so the components do not
    // wake half configured.
    go->SetActive(false);
    source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    music = go->AddComponent<MusicManager>();
    music->defaultClip = AudioClip::Create("default", 5000, 1, 1000);
    go->SetActive(true);
  }
  void TearDown() override {
    EngineTest::TearDown();
    // Cleared after the engine's teardown, when the scene can no longer install another clip.
    MusicManager::SetCurrentClip(nullptr);
  }
  static void Seconds(float s) { Engine::Advance(s); }

  struct Loaded {
    std::shared_ptr<AudioClip> clip;
    FileStatus status;
  };
  void Load(const std::string& fileId, bool autoPlay) {
    music->StartCoroutine(MusicManager::Load([this](std::shared_ptr<AudioClip> clip, FileStatus status) { loads.push_back({clip, status}); },
                                             fileId, autoPlay));
  }

  engine::testing::TempAssets assets;
  AudioSource* source = nullptr;
  MusicManager* music = nullptr;
  std::vector<Loaded> loads;
};

TEST_F(MusicLoadTest, LoadsATrackByNameInstallsAndStartsIt) {
  Load("theme", true);
  Seconds(0.7f);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].status, FileStatus::Success);
  ASSERT_NE(loads[0].clip, nullptr);
  EXPECT_EQ(loads[0].clip->name(), "theme");
  EXPECT_EQ(MusicManager::currentClip(), loads[0].clip);
  EXPECT_EQ(source->clip(), loads[0].clip);
  EXPECT_TRUE(source->isPlaying());
  // The fade-in has ended within the 0.7 s, leaving the source at its full music level of 0.75.
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);

  Load("theme", false);  // the current clip: no second load
  // No frame has run since the call, so this second report arrived while the coroutine was being
  // started.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].clip, loads[0].clip);
  EXPECT_EQ(loads[1].status, FileStatus::Success);
}

TEST_F(MusicLoadTest, MissingTrackReportsNotFoundAndEmptyNamePlaysTheDefault) {
  Load("nothing", true);
  Seconds(0.1f);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].clip, nullptr);
  EXPECT_EQ(loads[0].status, FileStatus::NotFound);
  EXPECT_EQ(MusicManager::currentClip(), nullptr);

  // An empty name installs and starts the default clip even though autoPlay is false. It does so
  // without a frame passing and without calling back, so loads stays at one entry.
  Load("", false);
  EXPECT_EQ(MusicManager::currentClip(), music->defaultClip);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(loads.size(), 1u);
}

TEST_F(MusicLoadTest, PlayingByFileInstallsTheClipOrStaysSilent) {
  std::vector<bool> reports;
  music->StartCoroutine(MusicManager::DoPlay("tracks/missing", true, [&](bool ok) { reports.push_back(ok); }));
  Seconds(0.1f);
  // A missing file gives no report at all here, not a false one, and leaves the current clip
  // unset.
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(MusicManager::currentClip(), nullptr);
  // With false as the second argument the clip is installed and reported as true, but not started.
  music->StartCoroutine(MusicManager::DoPlay("tracks/theme", false, [&](bool ok) { reports.push_back(ok); }));
  Seconds(0.1f);
  EXPECT_EQ(reports, std::vector<bool>{true});
  ASSERT_NE(MusicManager::currentClip(), nullptr);
  EXPECT_EQ(source->clip(), MusicManager::currentClip());
  EXPECT_FALSE(source->isPlaying());
}

// Switching away from a track unloads its audio data; switching back loads it again before it
// plays (A, B, A), so the third start is not silent.
TEST_F(MusicLoadTest, ATrackPlayedBeforeHasItsAudioAgainWhenItComesBack) {
  for (const char* track : {"theme", "other", "theme"}) {
    SCOPED_TRACE(track);
    Load(track, true);
    // One second covers fading out the previous track, loading this one and starting it.
    Seconds(1.0f);
    ASSERT_NE(MusicManager::currentClip(), nullptr);
    EXPECT_EQ(MusicManager::currentClip()->name(), track);
    ASSERT_EQ(source->clip(), MusicManager::currentClip());
    // Checking the clip's identity would not be enough, because a cached clip object can come back
    // with its audio data unloaded.
    EXPECT_FALSE(source->clip()->data().empty());
    EXPECT_TRUE(source->isPlaying());
  }
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_EQ(loads[0].clip, loads[2].clip);  // the same cached clip came back
  EXPECT_TRUE(loads[1].clip->data().empty()) << "the track switched away from is unloaded";
}

}  // namespace
