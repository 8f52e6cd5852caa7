/*
 * Plays one-shot sound effects by file name. Play finds the clip in the allSounds cache or loads
 * it, then PlayTemp looks for an idle source in soundObjList and falls back to PlayClipAt, which
 * makes a short-lived object. Awake publishes the instance and the parent transform; Start relies
 * on both when it preloads clips, builds the reusable sources and plays the intro.
 */
#include "game/framework/sound_manager.h"

#include <algorithm>

#include "engine/assets/resources.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "game/framework/music_manager.h"

ENGINE_COMPONENT(SoundManager);

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

SoundManager::SoundObj::SoundObj(const std::string& name, engine::Transform* parent) {
  GameObject* holder = GameObject::Create(name, parent);
  sourceHolder = holder;
  AudioSource* source = holder->AddComponent<AudioSource>();
  source->SetPlayOnAwake(false);
  aSource = source;
}

// A handle that still resolves is not enough: the source must also be active, enabled and not on
// its way to destruction.
bool SoundManager::SoundObj::usable() const {
  AudioSource* source = aSource.get();
  return source && !source->isDestroying() && source->isActiveAndEnabled();
}

std::string SoundManager::TAG() {
  SoundManager* sounds = instance();
  return sounds ? "[" + std::string(sounds->TypeName()) + "] " : std::string();
}

void SoundManager::Play(std::string_view fileName) {
  SoundManager* sounds = instance();
  if (!sounds || fileName.empty()) return;
  // A missing toggle counts as sound on; only a toggle that exists and is off silences the call.
  if (engine::Toggle* setting = sounds->soundToggle.get(); setting && !setting->isOn()) return;
  auto cached = allSounds.find(fileName);
  if (cached == allSounds.end()) {
    // The folder is used for loading only, not in the key: with soundPath "sfx", the name "hit"
    // loads "sfx/hit" and is cached as "hit". A failed load stores nothing, so the next call tries
    // again.
    if (auto clip = engine::Resources::LoadAudioClip(sounds->soundPath + "/" + std::string(fileName), true)) {
      cached = allSounds.try_emplace(std::string(fileName), std::move(clip)).first;
    }
  }
  if (cached == allSounds.end()) {
    engine::Debug::LogWarning(TAG() + " There is no sound file with the name [" + std::string(fileName) +
                              "] in any of the Resources folders.\n Check that the spelling of the fileName (without the "
                              "extension) is correct or if the file exists in under a Resources folder");
    return;
  }
  PlayTemp(cached->second, false, engine::Vector3{0, 0, 0});
}

void SoundManager::UIPlay(const std::string& fileName) { Play(fileName); }

void SoundManager::LoadAllSounds(std::string_view path) {
  std::string folder(path);
  // An empty path means the instance's own soundPath.
  if (folder.empty()) {
    if (SoundManager* sounds = instance()) folder = sounds->soundPath;
  }
  std::vector<std::shared_ptr<AudioClip>> clips = engine::Resources::LoadAll<AudioClip>(folder);
  if (clips.empty()) {
    engine::Debug::LogError("[LoadAllSounds] " + folder + " is not correct!?");
    return;
  }
  // Clips are keyed by their own name, and try_emplace leaves a clip already cached under that
  // name in place.
  for (auto& clip : clips) allSounds.try_emplace(clip->name(), clip);
}

void SoundManager::InitSoundObjTempList() {
  for (int i = 0; i < soundObjTempList; ++i) soundObjList.emplace_back("SoundObj", parrentTransform.get());
}

void SoundManager::PlayTemp(const std::shared_ptr<AudioClip>& clip, bool setPos, engine::Vector3 pos) {
  if (!clip) return;
  // The list outlives the scenes whose objects hold the sources.
  std::erase_if(soundObjList, [](const SoundObj& obj) { return !obj.aSource; });
  // Points into soundObjList, so dead entries have to be erased before the search, and the list
  // must not change until the sound has started.
  const SoundObj* chosen = nullptr;
  for (const SoundObj& obj : soundObjList) {
    if (obj.usable() && obj.aSource->clip() == clip && !obj.aSource->isPlaying()) {
      chosen = &obj;
      break;
    }
  }
  // Second choice: the first usable source that is not playing, whatever clip it holds.
  if (!chosen) {
    for (const SoundObj& obj : soundObjList) {
      if (obj.usable() && !obj.aSource->isPlaying()) {
        chosen = &obj;
        break;
      }
    }
  }
  if (!chosen) {
    PlayClipAt(clip, setPos, pos);
    return;
  }
  if (setPos) chosen->sourceHolder->transform()->SetPosition(pos);
  chosen->aSource->PlayOneShot(clip);
}

void SoundManager::PlayClipAt(const std::shared_ptr<AudioClip>& clip, bool setPos, engine::Vector3 pos) {
  if (!clip) return;
  SoundManager* sounds = instance();
  SoundObj temp("TempAudio - " + clip->name(), sounds ? sounds->parrentTransform.get() : nullptr);
  if (setPos) temp.sourceHolder->transform()->SetPosition(pos);
  temp.aSource->PlayOneShot(clip);
  // The delayed destroy keeps the temporary object alive for the length of the clip; destroying it
  // at once would cut the sound off.
  engine::Object::Destroy(temp.sourceHolder.get(), clip->length());
}

// Only switching on gives a click.
void SoundManager::ToggleSound(bool isOn) {
  if (isOn) Play("sfx_click");
}

void SoundManager::TestComboSound() {
  for (const auto& [name, clip] : allSounds) PlayTemp(clip, false, engine::Vector3{0, 0, 0});
}

void SoundManager::Awake() {
  instance_ = this;
  parrentTransform = transform();
}

void SoundManager::Start() {
  if (loadAllSoundsAtStart) {
    LoadAllSounds("");
    // Reusable sources are built only together with the preload. Whenever the list offers no idle
    // source, PlayTemp still works through temporary objects.
    InitSoundObjTempList();
  }
  if (engine::Toggle* setting = soundToggle.get()) {
    // The listener holds a handle instead of this, so a toggle that outlives the manager finds
    // null and skips the call.
    engine::Handle<SoundManager> self(this);
    setting->onValueChanged().AddListener([self](bool on) {
      if (SoundManager* me = self.get()) me->ToggleSound(on);
    });
  } else {
    engine::Debug::LogWarning(TAG() + " soundToggle NULL");
  }
  engine::Toggle* setting = soundToggle.get();
  // The intro needs music on as well as sound, with a missing sound toggle again counting as on.
  if (!soundIntro.empty() && (!setting || setting->isOn()) && MusicManager::IsOn()) Play(soundIntro);
}

void SoundManager::VisitFields(engine::FieldVisitor& v) {
  v("loadAllSoundsAtStart", loadAllSoundsAtStart);
  v("soundPath", soundPath);
  v("soundIntro", soundIntro);
  v("soundToggle", soundToggle);
  v("soundObjTempList", soundObjTempList);
}
