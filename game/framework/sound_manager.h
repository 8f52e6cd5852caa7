#pragma once
// Short sound effects by name: a process-wide cache of clips by name, filled from one resource
// folder at start and on demand afterwards, and a pool of audio sources that play clips as
// one-shots; when every pooled source is busy a temporary source plays the clip and removes
// itself when it ends. A plain UI toggle can serve as the sound setting. The component created
// last serves the static operations.
//
// The cache and the pool list are static and outlive the scene; pooled sources die with their
// manager's object, and the list skips (and forgets) sources that are gone.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/toggle.h"

class SoundManager : public engine::Component {
 public:
  // A scene object carrying one audio source.
  struct SoundObj {
    engine::Handle<engine::GameObject> sourceHolder;
    engine::Handle<engine::AudioSource> aSource;
    SoundObj(const std::string& name, engine::Transform* parent);
    // The source can play: its object lives and is active.
    bool usable() const;
  };

  bool loadAllSoundsAtStart = true;
  std::string soundPath = "Sounds";
  std::string soundIntro = "sfx_intro";
  engine::Handle<engine::Toggle> soundToggle;
  int soundObjTempList = 10;
  engine::Handle<engine::Transform> parrentTransform;

  static inline std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> allSounds;
  static inline std::vector<SoundObj> soundObjList;

  static SoundManager* instance() { return instance_.get(); }
  // "[" + the instance's type name + "] ", or "" without an instance.
  static std::string TAG();

  // Plays the clip named fileName once (loading and caching it from soundPath when needed).
  static void Play(std::string_view fileName);
  // Play, for buttons bound in a scene.
  void UIPlay(const std::string& fileName);
  // Caches every clip under a resource folder ("" for the instance's soundPath); the first of a
  // name wins.
  static void LoadAllSounds(std::string_view path);
  // Makes soundObjTempList pooled sources under parrentTransform.
  void InitSoundObjTempList();
  // Plays the clip as a one-shot on an idle pooled source, else on a temporary one.
  static void PlayTemp(const std::shared_ptr<engine::AudioClip>& clip, bool setPos, engine::Vector3 pos);
  // Plays the clip on a new temporary source, destroyed after the clip's length.
  static void PlayClipAt(const std::shared_ptr<engine::AudioClip>& clip, bool setPos, engine::Vector3 pos);
  // Listener of the sound setting: a click when switched on.
  void ToggleSound(bool isOn);
  // Plays every cached clip at once.
  void TestComboSound();

  void Awake() override;
  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  static inline engine::Handle<SoundManager> instance_;
};
