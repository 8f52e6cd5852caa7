/*
 * Drives MusicManager's static calls over simulated time and checks the source's playback, volume
 * and pitch and what the callbacks report. Make builds the manager, its source and, unless told
 * otherwise, a music setting; the tests then start, stop, pause or swap music and step through the
 * fades, whose full level is 0.75. Report makes callbacks that collect their results in reports,
 * where false stands for a start that failed or was refused. Latency, the clip-changed event and
 * the current clip are static and outlive a scene, so they are reset around each test.
 */
#include "game/framework/music_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/game/framework/audio/toggle_scene.h"

namespace {

using audio_test::ToggleScene;
using engine::AudioClip;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;

// At 1000 Hz the sample count equals the length in milliseconds, so the default 10 s gives 10000
// samples.
std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds = 10) {
  return AudioClip::Create(name, static_cast<int>(seconds * 1000), 1, 1000);
}

class MusicTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetStatics();
  }
  void TearDown() override {
    EngineTest::TearDown();
    ResetStatics();
  }
  static void ResetStatics() {
    MusicManager::latency = 0;
    // The listeners go before the clip is reset: they capture locals of a test that may have
    // ended, and a change of clip could still call them.
    MusicManager::OnClipChanged.Clear();
    MusicManager::SetCurrentClip(nullptr);
  }

  // None means the manager gets no toggle at all, which is a different case from a toggle that is
  // off.
  enum class Setting { None, On, Off };
  // A music object with its source (holding bgm, not playing) and, unless None, a music setting.
  void Make(Setting withSetting = Setting::On) {
    if (withSetting != Setting::None) setting.emplace("Music", withSetting == Setting::On);
    GameObject* go = GameObject::Create("MusicManager");
    // The object stays inactive while it is wired up, so the manager wakes with its source, clip
    // and toggle already set.
    go->SetActive(false);
    source = go->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetClip(bgm);
    music = go->AddComponent<MusicManager>();
    if (setting) music->musicToggle = setting->setting;
    go->SetActive(true);
    Frame();
  }
  static void Frame() { Engine::Step(1.0f / 60); }
  static void Seconds(float s) { Engine::Advance(s); }

  std::shared_ptr<AudioClip> bgm = Clip("bgm");
  // Lives outside the engine's scene, so a test that calls Engine::Reset and builds a second scene
  // has to reset it as well.
  std::optional<ToggleScene<>> setting;
  AudioSource* source = nullptr;
  MusicManager* music = nullptr;
  std::vector<bool> reports;
  std::function<void(bool)> Report() {
    return [this](bool ok) { reports.push_back(ok); };
  }
};

TEST_F(MusicTest, WithoutAManagerTheDefaultsHoldAndCallsDoNothing) {
  EXPECT_FLOAT_EQ(MusicManager::MaxVolume(), 1.0f);
  EXPECT_TRUE(MusicManager::IsOn());
  EXPECT_FALSE(MusicManager::IsPlaying());
  EXPECT_EQ(MusicManager::AudioSourceReal(), nullptr);
  MusicManager::Play(Report());
  MusicManager::Stop();
  MusicManager::UnPause();
  MusicManager::SetPitch(0.5f, 1);
  MusicManager::Init(Report(), bgm, true);
  // Longer than the five seconds after which a start is given up, so a late false report would
  // show up here too.
  Seconds(6);
  EXPECT_TRUE(reports.empty());
}

TEST_F(MusicTest, GameStartPlaysLoopingFromSilenceAndFadesInOncePlaybackRuns) {
  Make();
  EXPECT_EQ(music->audioSourceReal.get(), source);  // taken from its own object
  MusicManager::Play(Report(), 0, true, 0.5f, 0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(source->loop());
  EXPECT_FLOAT_EQ(source->volume(), 0);
  EXPECT_TRUE(reports.empty());  // the playhead has not passed 0 s yet
  Frame();
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_LT(source->volume(), 0.2f);
  // About half of the 0.5 s fade has passed, so the volume must lie between silence and 0.75.
  Seconds(0.25f);
  EXPECT_GT(source->volume(), 0.3f);
  EXPECT_LT(source->volume(), 0.75f);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
  EXPECT_TRUE(MusicManager::IsPlaying());
}

TEST_F(MusicTest, StartPositionAndLatencyDelayTheFadeIn) {
  Make();
  MusicManager::latency = 0.5f;
  MusicManager::Play(Report(), 3, true, 0, 0);
  EXPECT_FLOAT_EQ(source->time(), 3);
  // Playback starts at 3 s and the latency is 0.5 s, so the playhead has to pass 3.5 s. After 0.4
  // s it is near 3.4 and the source is still silent; after 0.6 s it is near 3.6 and the start is
  // reported.
  Seconds(0.4f);
  EXPECT_TRUE(reports.empty());
  EXPECT_FLOAT_EQ(source->volume(), 0);
  Seconds(0.2f);
  EXPECT_EQ(reports, std::vector<bool>{true});
  Frame();
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

TEST_F(MusicTest, WatchGivesUpAfterFiveGameSecondsButNotWhileTimeIsStopped) {
  struct Case {
    bool playable;  // else the source has no clip and never plays
    const char* line;
  };
  // The two cases give up in different places: without a clip playback never begins, while with
  // one it runs but a looping 10 s clip never reaches a playhead of 100 s.
  for (Case c : {Case{false, "Play Music failed!"}, Case{true, "Play Music -> wait latency failed!"}}) {
    SCOPED_TRACE(c.line);
    Engine::Reset();
    engine::Time::SetTimeScale(1);
    setting.reset();
    Make();
    if (!c.playable) source->SetClip(nullptr);
    MusicManager::latency = 100;  // the playhead never gets that far
    engine::LogCapture log;
    engine::Time::SetTimeScale(0);
    MusicManager::Play(Report(), 0, true, 0.5f, 0);
    // Twice the limit passes, but game time stands still, so the watch neither reports nor logs
    // anything.
    Seconds(10);
    EXPECT_TRUE(reports.empty());
    EXPECT_FALSE(log.Contains(c.line));
    engine::Time::SetTimeScale(1);
    // Game time runs again: 4.9 s is just under the limit and the next 0.2 s brings it to 5.1 s,
    // which gives exactly one false.
    Seconds(4.9f);
    EXPECT_TRUE(reports.empty());
    Seconds(0.2f);
    EXPECT_EQ(reports, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.line));
    // A start that is given up never reaches its fade-in, so the source stays at the silence Play
    // set.
    EXPECT_FLOAT_EQ(source->volume(), 0);
    // The fixture is shared by both cases, so the first case's false must not count towards the
    // second.
    reports.clear();
  }
}

TEST_F(MusicTest, UnderTimeScaleZeroPlaybackFadesPitchAndDelayedStartsGoOn) {
  Make();
  // The start delay, the playhead, the fade and the pitch tween all go on while game time is
  // stopped, unlike the watch that gives up a start.
  engine::Time::SetTimeScale(0);
  MusicManager::Play(Report(), 0, true, 0.5f, 2);
  // The delay is 2 s, so nothing plays at 1.9 s and playback runs at 2.1 s. The next 0.6 s then
  // covers the 0.5 s fade.
  Seconds(1.9f);
  EXPECT_FALSE(source->isPlaying());
  Seconds(0.2f);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.6f);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
  EXPECT_GT(source->time(), 0.5f);
  MusicManager::SetPitch(0.5f, 1);
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(source->pitch(), 0.5f);
}

TEST_F(MusicTest, SettingOffHoldsTheStartBackUntilItIsSwitchedOn) {
  Make(Setting::Off);
  EXPECT_FALSE(MusicManager::IsOn());
  MusicManager::Play(Report(), 0, true, 0.5f, 0);
  Seconds(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(reports.empty());
  // The held-back start happens inside this call, before another frame, and then fades in over the
  // 0.5 s given to Play.
  setting->Switch(true);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.6f);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

TEST_F(MusicTest, StopForgetsAHeldBackStart) {
  Make(Setting::Off);
  MusicManager::Play(Report(), 0, true, 0.5f, 0);
  // Stop also drops a start that is still waiting for the setting, so switching the setting on
  // later starts nothing.
  MusicManager::Stop();
  setting->Switch(true);
  Seconds(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(MusicTest, DelayedStartIgnoresTheSettingAndThenPlaysSilently) {
  Make();
  MusicManager::Play(Report(), 0, true, 0.5f, 2);
  // Switched off during the delay. An immediate Play would be held back, but the delayed one goes
  // ahead at 2 s and even reports true, only without sound.
  setting->Switch(false);
  Seconds(1.9f);
  EXPECT_FALSE(source->isPlaying());
  // This reaches 2.7 s, past the delay and the 0.5 s fade, so a volume of 0 means that no fade-in
  // took place.
  Seconds(0.8f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(source->volume(), 0);
  setting->Switch(true);
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

TEST_F(MusicTest, SwitchingTheSettingFadesOutAndInWhilePlaybackGoesOn) {
  Make();
  MusicManager::Play({}, 0, true, 0, 0);
  Seconds(0.1f);
  ASSERT_FLOAT_EQ(source->volume(), 0.75f);
  setting->Switch(false);
  // The fade-out is still under way after 0.25 s and over by 0.55 s, while the fade-in further
  // down needs no more than 0.15 s. Playback is not interrupted by either.
  Seconds(0.25f);
  EXPECT_GT(source->volume(), 0);
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(source->volume(), 0);
  EXPECT_TRUE(source->isPlaying());
  setting->Switch(true);
  Seconds(0.15f);
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

TEST_F(MusicTest, FadeInIsSilentWhileTheSettingIsOffAndStopsOtherMusicTweens) {
  Make(Setting::Off);
  // Started on the source directly, so no call of the manager has changed the volume of 1 that is
  // checked next.
  source->Play();
  bool done = false;
  MusicManager::FadeIn([&] { done = true; }, 0.6f, 0.1f);
  Seconds(0.2f);
  EXPECT_FALSE(done);
  EXPECT_FLOAT_EQ(source->volume(), 1);  // untouched
  MusicManager::FadeOut([&] { done = true; }, 1);
  Seconds(0.5f);
  MusicManager::FadeIn({}, 0.6f, 0.1f);  // off: stops the fade-out, fades nothing
  // The 1 s fade-out was halfway when FadeIn came. Another second would have finished it, so the
  // remaining volume and the missing callback show that it was stopped, not just overtaken.
  Seconds(1);
  EXPECT_FALSE(done);
  EXPECT_GT(source->volume(), 0.2f);
}

TEST_F(MusicTest, StopWithPitchLetsThePitchSinkWithTheVolume) {
  Make();
  MusicManager::Play({}, 0, true, 0, 0);
  Seconds(0.1f);
  bool stopped = false;
  MusicManager::Stop([&] { stopped = true; }, true, 1);
  Seconds(0.5f);
  EXPECT_GT(source->volume(), 0);
  EXPECT_LT(source->volume(), 0.75f);
  // The pitch takes the volume's value instead of sinking from 1 on its own curve, so the two are
  // equal in mid-fade.
  EXPECT_FLOAT_EQ(source->pitch(), source->volume());
  EXPECT_FALSE(stopped);
  Seconds(0.6f);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(source->isPlaying());
  // Once stopped, pitch and volume return to 1 and 0.75, so the next start does not inherit the
  // sunken values.
  EXPECT_FLOAT_EQ(source->pitch(), 1);
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

TEST_F(MusicTest, StopAtOnceWithoutFadeOrWhenSilentAndReportsWhenNothingPlays) {
  struct Case {
    float volume;
    float fadeTime;
    bool playing;
  };
  // Each case has its own reason to skip the fade: no fade time, a source that is already silent,
  // and nothing playing. No frame runs after Stop, so the callback has to come within the call.
  for (Case c : {Case{0.75f, 0, true}, Case{0, 1, true}, Case{0.75f, 1, false}}) {
    SCOPED_TRACE(::testing::Message() << c.volume << " " << c.fadeTime << " " << c.playing);
    Engine::Reset();
    setting.reset();
    Make();
    if (c.playing) source->Play();
    source->SetVolume(c.volume);
    bool stopped = false;
    MusicManager::Stop([&] { stopped = true; }, false, c.fadeTime);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(source->isPlaying());
  }
}

TEST_F(MusicTest, UnPauseFadesInOnlyWhileTheSettingIsOn) {
  Make();
  MusicManager::Play({}, 0, true, 0, 0);
  Seconds(0.1f);
  MusicManager::Pause();
  EXPECT_FALSE(source->isPlaying());
  MusicManager::UnPause(0.5f);
  EXPECT_TRUE(source->isPlaying());
  // Resuming begins near silence instead of jumping back to the earlier 0.75.
  EXPECT_LT(source->volume(), 0.1f);
  Seconds(0.6f);
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);

  setting->Switch(false);
  // Lets the setting's own fade-out finish, so the volume is 0 before the pause.
  Seconds(0.6f);
  MusicManager::Pause();
  MusicManager::UnPause(0.5f);
  Seconds(0.6f);
  // With the setting off, UnPause still resumes playback but leaves it silent.
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->volume(), 0);
}

TEST_F(MusicTest, PitchChangesAtOnceOrAsATweenThatReportsTheVolume) {
  Make();
  std::vector<float> updates;
  bool done = false;
  MusicManager::SetPitch(0.8f, 0, [&] { done = true; }, [&](float v) { updates.push_back(v); });
  EXPECT_FLOAT_EQ(source->pitch(), 0.8f);
  // A volume outside the pitch range of 0.8 to 1.6, so the value passed to the update callback
  // shows that it is the volume and not the pitch.
  source->SetVolume(0.3f);
  MusicManager::SetPitch(1.6f, 0.5f, [&] { done = true; }, [&](float v) { updates.push_back(v); });
  Seconds(0.25f);
  EXPECT_GT(source->pitch(), 0.8f);
  EXPECT_LT(source->pitch(), 1.6f);
  // Both calls set the same flag, so this also shows that the immediate change to 0.8 did not call
  // its done callback.
  EXPECT_FALSE(done);
  Seconds(0.3f);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(source->pitch(), 1.6f);
  ASSERT_FALSE(updates.empty());
  EXPECT_FLOAT_EQ(updates.back(), 0.3f);
}

TEST_F(MusicTest, CurrentClipChangesOnlyForANewName) {
  std::vector<std::string> changes;
  MusicManager::OnClipChanged.Add([&](const std::string& name) { changes.push_back(name); });
  auto first = Clip("bgm");
  MusicManager::SetCurrentClip(first);
  MusicManager::SetCurrentClip(first);
  // A different object with the same name counts as no change: the first clip stays, and four
  // calls give only two change events.
  MusicManager::SetCurrentClip(Clip("bgm"));
  EXPECT_EQ(MusicManager::currentClip(), first);
  MusicManager::SetCurrentClip(Clip("other"));
  EXPECT_EQ(changes, (std::vector<std::string>{"bgm", "other"}));
}

TEST_F(MusicTest, InitInstallsAClipOrTreatsOneOfTheSameNameAsTheSame) {
  Make();
  std::vector<std::string> changes;
  MusicManager::OnClipChanged.Add([&](const std::string& name) { changes.push_back(name); });
  // Without autoplay the clip is installed and reported as true at once, with no frame needed.
  MusicManager::Init(Report(), bgm, false);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_EQ(MusicManager::currentClip(), bgm);

  // The twin is 3 s long instead of 10 s, yet its name alone makes it the same clip, so the source
  // keeps bgm.
  auto twin = Clip("bgm", 3);
  MusicManager::Init(Report(), twin, true);  // same name, not playing: starts the current clip
  EXPECT_EQ(source->clip(), bgm);
  EXPECT_TRUE(source->isPlaying());
  // Gives the start time to report. That makes the second true; the third comes from the next
  // Init, which finds the music already playing.
  Seconds(0.1f);
  MusicManager::Init(Report(), twin, true);  // same name, playing: nothing more
  EXPECT_EQ(reports, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(changes, std::vector<std::string>{"bgm"});
}

TEST_F(MusicTest, InitWithAnotherClipFadesTheOldOneOutUnloadsItAndStartsTheNew) {
  Make();
  auto old = AudioClip::Create("old", 1000, 1, 1000);
  MusicManager::Init({}, old, true);
  // Lets the first clip fade in fully, so that the swap begins from 0.75 and has something to fade
  // out.
  Seconds(0.7f);
  ASSERT_FLOAT_EQ(source->volume(), 0.75f);
  auto next = Clip("next");
  MusicManager::Init(Report(), next, true);
  // The swap waits for the fade-out: the old clip is still current right after the call and on the
  // source at 0.15 s, and the new one is in place by 0.3 s.
  EXPECT_EQ(MusicManager::currentClip(), old);
  Seconds(0.15f);
  EXPECT_EQ(source->clip(), old);
  Seconds(0.15f);
  EXPECT_EQ(MusicManager::currentClip(), next);
  EXPECT_EQ(source->clip(), next);
  EXPECT_TRUE(source->isPlaying());
  Seconds(0.6f);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

TEST_F(MusicTest, InitWithoutAClipIsRefused) {
  Make();
  engine::LogCapture log;
  MusicManager::Init(Report(), nullptr, true);
  // The refusal is reported within the call, not after the five-second watch.
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[MusicManager] Init without a clip"));
}

TEST_F(MusicTest, WithoutASettingMusicPlaysAndFadesIn) {
  Make(Setting::None);
  // A missing setting counts as on.
  EXPECT_TRUE(MusicManager::IsOn());
  MusicManager::Play(Report(), 0, true, 0.5f, 0);
  Seconds(0.6f);
  EXPECT_EQ(reports, std::vector<bool>{true});
  EXPECT_FLOAT_EQ(source->volume(), 0.75f);
}

TEST_F(MusicTest, TheCurrentClipOutlivesTheScene) {
  Make();
  MusicManager::Init({}, bgm, false);
  // The manager goes with the scene, but the static current clip remains. Play still needs a
  // manager, so having a clip is not enough to start or report anything.
  Engine::Reset();
  EXPECT_EQ(MusicManager::instance(), nullptr);
  EXPECT_EQ(MusicManager::currentClip(), bgm);
  MusicManager::Play(Report());
  Seconds(6);
  EXPECT_TRUE(reports.empty());
}

}  // namespace
