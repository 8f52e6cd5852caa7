/*
 * Plays sound effects by name through SoundManager and checks which sources carry them, what gets
 * cached and what is logged. SetUp writes short clips into a temporary asset folder, and Make
 * builds a manager that loads them and creates a pool of sources, unless told not to load at the
 * start. Plays use idle pooled sources first and temporary objects when none is left. The clip
 * cache and the pool list are static and outlive the scene, so they are cleared around each test,
 * and some tests rely on them surviving Engine::Reset.
 */
#include "game/framework/sound_manager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/toggle.h"
#include "game/framework/music_manager.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/game/framework/audio/toggle_scene.h"

namespace {

using audio_test::ToggleScene;
using engine::AudioSource;
using engine::Engine;
using engine::GameObject;
using engine::Toggle;

class SoundTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetStatics();
    // Lengths in seconds: Button 0.5, Victory 2, sfx_intro 1, sfx_click 0.25.
    AddClip("Sounds/Button.wav", 500);
    AddClip("Sounds/Victory.wav", 2000);
    AddClip("Sounds/sfx_intro.wav", 1000);
    AddClip("Sounds/sfx_click.wav", 250);
  }
  void TearDown() override {
    EngineTest::TearDown();
    ResetStatics();
  }
  static void ResetStatics() {
    SoundManager::allSounds.clear();
    SoundManager::soundObjList.clear();
  }
  void AddClip(const std::string& file, int milliseconds) {
    // At 1000 Hz one sample is one millisecond, so the length can be passed straight through.
    engine::testing::WriteFile(assets / file, engine::testing::WavBytes(1000, 1, 16, milliseconds));
  }

  // soundSetting none: no sound setting in the scene.
  SoundManager* Make(bool loadAll = true, std::optional<bool> soundSetting = std::nullopt, const std::string& intro = "") {
    GameObject* go = GameObject::Create("SoundManager");
    // Inactive until the options and the toggle are set, because loading, the intro and the
    // missing-toggle warning all depend on them at start.
    go->SetActive(false);
    SoundManager* sounds = go->AddComponent<SoundManager>();
    sounds->loadAllSoundsAtStart = loadAll;
    sounds->soundIntro = intro;
    if (soundSetting) {
      soundToggle = GameObject::Create("Sound")->AddComponent<Toggle>();
      // Set without notifying, so preparing the toggle does not count as the player switching it.
      soundToggle->SetIsOnWithoutNotify(*soundSetting);
      sounds->soundToggle = soundToggle;
    }
    go->SetActive(true);
    Frame();
    return sounds;
  }
  static void Frame() { Engine::Step(1.0f / 60); }

  static int PooledPlaying() {
    int n = 0;
    // The list can outlive its scene, so each source is checked for existence before it is asked
    // whether it plays.
    for (const auto& obj : SoundManager::soundObjList) n += obj.aSource && obj.aSource->isPlaying() ? 1 : 0;
    return n;
  }
  static GameObject* Find(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    // An object already marked for destruction can still be found by name, so it is treated as
    // gone.
    return go && !go->destroying() ? go : nullptr;
  }

  engine::testing::TempAssets assets;
  Toggle* soundToggle = nullptr;
};

TEST_F(SoundTest, StartCachesTheFolderAndMakesThePoolUnderTheManager) {
  SoundManager* sounds = Make();
  EXPECT_EQ(SoundManager::allSounds.size(), 4u);
  ASSERT_EQ(SoundManager::soundObjList.size(), 10u);
  for (const auto& obj : SoundManager::soundObjList) {
    EXPECT_EQ(obj.sourceHolder->name(), "SoundObj");
    EXPECT_EQ(obj.sourceHolder->transform()->parent(), sounds->transform());
  }
  EXPECT_EQ(SoundManager::TAG(), "[SoundManager] ");
  Engine::Reset();
  // The tag comes from the live manager, so it is empty once the scene is gone.
  EXPECT_EQ(SoundManager::TAG(), "");
}

TEST_F(SoundTest, ElevenPlaysInOneFrameUseTenPooledSourcesAndOneTemporary) {
  Make();
  // All eleven start before any frame passes, so no source becomes idle in between: ten fill the
  // pool and the last needs a temporary object.
  for (int i = 0; i < 11; ++i) SoundManager::Play("Button");
  EXPECT_EQ(PooledPlaying(), 10);
  GameObject* temp = Find("TempAudio - Button");
  ASSERT_NE(temp, nullptr);
  EXPECT_TRUE(temp->GetComponent<AudioSource>()->isPlaying());
  // The id is kept because the object is about to be destroyed, after which its pointer must not
  // be used.
  engine::ObjectId tempId = temp->id();
  // Button lasts 0.5 s: at 0.45 s the temporary object still exists, and at 0.55 s it is gone.
  Engine::Advance(0.45f);
  EXPECT_NE(engine::Object::Find(tempId), nullptr);
  Engine::Advance(0.1f);
  EXPECT_EQ(engine::Object::Find(tempId), nullptr);
  EXPECT_EQ(PooledPlaying(), 0);  // the one-shots ended: the pool is idle again
  SoundManager::Play("Button");
  EXPECT_EQ(PooledPlaying(), 1);
  EXPECT_EQ(Find("TempAudio - Button"), nullptr);
}

TEST_F(SoundTest, OverlappingEffectsShareAPooledSourceOnlyOnceItIsIdle) {
  Make();
  SoundManager::Play("Victory");
  AudioSource* first = SoundManager::soundObjList[0].aSource.get();
  EXPECT_TRUE(first->isPlaying());
  EXPECT_EQ(first->clip(), nullptr);  // one-shots leave the source's own clip alone
  // Victory keeps the first source busy for 2 s, so this play moves on to the second.
  SoundManager::Play("Button");
  EXPECT_TRUE(SoundManager::soundObjList[1].aSource->isPlaying());
}

TEST_F(SoundTest, SoundSettingOffPlaysNothingAndLogsNothing) {
  Make(true, false);
  engine::LogCapture log;
  SoundManager::Play("Button");
  // With the setting off Play stops before looking the name up, so even an unknown name causes no
  // warning.
  SoundManager::Play("NoSuchSound");
  EXPECT_EQ(PooledPlaying(), 0);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(SoundManager::allSounds.count("NoSuchSound"), 0u);
}

TEST_F(SoundTest, SwitchingTheSoundSettingOnClicks) {
  Make(true, false);
  soundToggle->SetIsOn(true);
  EXPECT_EQ(PooledPlaying(), 1);
  soundToggle->SetIsOn(false);
  soundToggle->SetIsOn(true);
  // Switching off makes no sound. The first click is still playing, as no frame has passed, so the
  // second takes another source and the count is 2.
  EXPECT_EQ(PooledPlaying(), 2);
}

TEST_F(SoundTest, IntroPlaysOnlyWithTheSoundAndMusicSettingsOn) {
  struct Case {
    std::optional<bool> sound;
    std::optional<bool> music;  // none: no music manager
    bool plays;
  };
  // A setting that is missing does not block the intro, so the first case plays; one that is off
  // does, as in the last case, where music is off and there is no sound setting.
  const Case cases[] = {
      {std::nullopt, std::nullopt, true}, {true, true, true}, {true, false, false},
      {false, true, false},               {std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.sound ? *c.sound : -1) << " " << (c.music ? *c.music : -1));
    Engine::Reset();
    // Engine::Reset leaves the statics alone, so without this a case would start with the clips
    // and pool entries of the one before.
    ResetStatics();
    std::optional<ToggleScene<>> musicSetting;
    if (c.music) {
      // The music side is built before Make, because the intro decides during the sound manager's
      // start.
      musicSetting.emplace("Music", *c.music);
      GameObject* go = GameObject::Create("MusicManager");
      go->AddComponent<AudioSource>();
      go->AddComponent<MusicManager>()->musicToggle = musicSetting->setting;
    }
    Make(true, c.sound, "sfx_intro");
    EXPECT_EQ(PooledPlaying(), c.plays ? 1 : 0);
  }
}

TEST_F(SoundTest, MissingSoundSettingIsWarnedAboutAtStart) {
  // The capture has to begin before Make, since the warning is written while the manager starts.
  engine::LogCapture log;
  Make();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[SoundManager]  soundToggle NULL"));
}

TEST_F(SoundTest, UnknownNamesWarnEveryTimeAndCacheNothing) {
  Make();
  engine::LogCapture log;
  // A failed lookup is not remembered, so the same misspelt name is looked up and warned about
  // again on the second play.
  SoundManager::Play("Buton");
  SoundManager::Play("Buton");
  EXPECT_EQ(log.Count("[SoundManager]  There is no sound file with the name [Buton] in any of the Resources folders.\n Check that "
                      "the spelling of the fileName (without the extension) is correct or if the file exists in under a "
                      "Resources folder"),
            2u);
  EXPECT_EQ(SoundManager::allSounds.count("Buton"), 0u);
  EXPECT_EQ(PooledPlaying(), 0);
}

TEST_F(SoundTest, WithoutLoadingAtStartClipsLoadOnDemandAndEveryPlayMakesATemporarySource) {
  Make(false);
  // Without loading at start no pool is made either, so each play has to use a temporary source.
  EXPECT_TRUE(SoundManager::soundObjList.empty());
  EXPECT_TRUE(SoundManager::allSounds.empty());
  SoundManager::Play("Victory");
  ASSERT_EQ(SoundManager::allSounds.count("Victory"), 1u);
  auto cached = SoundManager::allSounds.at("Victory");
  // Deleting the file and resetting the engine removes the other ways to get the clip, so the
  // second play can only succeed from the manager's static cache.
  std::filesystem::remove(assets / "Sounds/Victory.wav");
  Engine::Reset();  // drops the engine's own resource cache
  Make(false);
  SoundManager::Play("Victory");  // only the manager's cache still has it
  EXPECT_EQ(SoundManager::allSounds.at("Victory"), cached);
  EXPECT_NE(Find("TempAudio - Victory"), nullptr);
}

TEST_F(SoundTest, FirstClipOfANameInTheFolderWins) {
  // The two lengths tell the clips apart: 0.1 s means the one in folder a was kept and the 0.9 s
  // one in b ignored.
  AddClip("Sounds/a/Twice.wav", 100);
  AddClip("Sounds/b/Twice.wav", 900);
  Make();
  ASSERT_EQ(SoundManager::allSounds.count("Twice"), 1u);
  EXPECT_FLOAT_EQ(SoundManager::allSounds.at("Twice")->length(), 0.1f);
}

TEST_F(SoundTest, AFolderWithoutClipsIsAnErrorAndKeepsTheCache) {
  Make();
  engine::LogCapture log;
  SoundManager::LoadAllSounds("Nowhere");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[LoadAllSounds] Nowhere is not correct!?"));
  // A failed load does not clear what is there: the four clips from the start remain.
  EXPECT_EQ(SoundManager::allSounds.size(), 4u);
}

TEST_F(SoundTest, PooledSourcesOfAGoneSceneAreSkippedAndForgotten) {
  Make();
  Engine::Reset();  // the scene and its pooled sources are gone; the statics stay
  // The list still has ten entries, but their objects went with the scene.
  ASSERT_EQ(SoundManager::soundObjList.size(), 10u);
  ASSERT_EQ(SoundManager::allSounds.size(), 4u);

  // No manager: the cached clip plays on a temporary source at the scene root.
  SoundManager::PlayTemp(SoundManager::allSounds.at("Button"), true, {1, 2, 0});
  GameObject* temp = Find("TempAudio - Button");
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->transform()->parent(), nullptr);
  EXPECT_FLOAT_EQ(temp->transform()->position().y, 2);
  // Looking for a free source dropped the dead entries, which is why the next manager ends up with
  // ten entries and not twenty.
  EXPECT_TRUE(SoundManager::soundObjList.empty());

  SoundManager* second = Make();
  EXPECT_EQ(SoundManager::soundObjList.size(), 10u);
  SoundManager::Play("Victory");
  EXPECT_EQ(PooledPlaying(), 1);
  // The first entry belongs to the new manager, so no holder of the old scene is left at the
  // front.
  EXPECT_EQ(SoundManager::soundObjList[0].sourceHolder->transform()->parent(), second->transform());
}

TEST_F(SoundTest, InactivePooledSourcesAreSkipped) {
  Make();
  // The holder is switched off but stays in the list, so Play has to pass over it and take the
  // second source, without trying the first and logging a complaint.
  SoundManager::soundObjList[0].sourceHolder->SetActive(false);
  engine::LogCapture log;
  SoundManager::Play("Button");
  EXPECT_TRUE(SoundManager::soundObjList[1].aSource->isPlaying());
  EXPECT_FALSE(log.Contains("Can not play a disabled audio source"));
}

}  // namespace
