#pragma once
// The game's music on one audio source: start with a fade-in once playback is seen to run,
// delayed starts, stops with a fade-out, pause and resume, fades and pitch changes, and the one
// current clip, which outlives the scene. The music setting is a settings toggle; switching it
// fades the music in or out. The component created last serves every static operation; without
// one (or without a source) they do nothing.
//
// Every music tween carries the id "AudioSourceReal"; the volume and pitch tweens and the delayed
// start run on unscaled time, the playback watch's time limits on game time.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/framework/ui_toggle.h"

// Result code of the game's file and resource loads (game/framework/file_extend.h).
enum class FileStatus : std::int32_t;

class MusicManager : public engine::Component {
 public:
  using ClipChangedDelegate = std::function<void(const std::string& clipName)>;
  static constexpr const char* kTweenId = "AudioSourceReal";
  // Game seconds the watch waits for playback, and then for the playhead to pass the start.
  static constexpr float kWatchLimit = 5;

  engine::Handle<engine::AudioSource> audioSourceReal;
  std::shared_ptr<engine::AudioClip> defaultClip;
  engine::Handle<UIToggle> musicToggle;
  float maxVolume = 0.75f;
  engine::RoutineHandle WaitAudioPlayRoutine;

  // Raised with the new clip's name when the current clip changes.
  static inline engine::Event<const std::string&> OnClipChanged;
  // Seconds the watch waits beyond the start position.
  static inline float latency = 0;

  static MusicManager* instance() { return instance_.get(); }
  static engine::AudioSource* AudioSourceReal();
  // The instance's maxVolume, 1 without an instance.
  static float MaxVolume();
  static bool IsPlaying();
  // The music setting: on without an instance or without a switchable setting.
  static bool IsOn();

  static const std::shared_ptr<engine::AudioClip>& currentClip() { return currentClip_; }
  // Takes the clip unless it is the current one or bears its name; raises OnClipChanged when it does.
  static void SetCurrentClip(std::shared_ptr<engine::AudioClip> clip);

  // Starts playback at `time` seconds and fades in to MaxVolume over fadeTime once the watch sees
  // it run; onDone reports whether it did. With a delay the start happens after that many real
  // seconds whatever the setting. Without a delay and with the setting off the start is held
  // back until the setting is switched on.
  static void Play(std::function<void(bool)> onDone = {}, float time = 0, bool loop = true, float fadeTime = 0.5f, float delay = 0);
  // Stops; with a fadeTime the volume first sinks to 0 (with pitch, the pitch follows the volume).
  static void Stop(std::function<void()> onDone = {}, bool pitch = false, float fadeTime = 0.5f);
  static void Pause();
  // Resumes, fading in over fadeTime while the setting is on and staying silent while it is off.
  static void UnPause(float fadeTime = 0.5f);
  // Nothing while the setting is off; onDone when the fade completes.
  static void FadeIn(std::function<void()> onDone, float volume, float fadeTime);
  // Playback goes on silently.
  static void FadeOut(std::function<void()> onDone, float fadeTime);
  // At once when timeAnim <= 0 (no callbacks); else a tween that hands onUpdate the source's
  // volume at each step while the setting is on.
  static void SetPitch(float pitch, float timeAnim = 0, std::function<void()> onDone = {}, std::function<void(float)> onUpdate = {});
  // Installs clip as the current clip and on the source (another clip stops the old one first
  // and unloads its audio data), optionally starting it.
  static void Init(std::function<void(bool)> onDone, std::shared_ptr<engine::AudioClip> clip, bool autoPlay);
  // Routines run on a component of the caller's: owner->StartCoroutine(MusicManager::Load(...)).
  // Loads the clip at resource path fileName and installs it; nothing happens when there is none.
  static engine::Routine DoPlay(std::string fileName, bool autoPlay, std::function<void(bool)> onDone);
  // Installs the track fileId ("" for defaultClip, always started), loading it from "tracks/" +
  // fileId unless it is the current clip; onDone gets the clip (or null) and the load's status.
  static engine::Routine Load(std::function<void(std::shared_ptr<engine::AudioClip>, FileStatus)> onDone, std::string fileId,
                              bool autoPlay);
  // Restarts the playback watch.
  static void WaitAudioPlay(std::function<void(bool)> onDone, float time, float fadeTime);
  engine::Routine DoWaitAudioPlay(std::function<void(bool)> onDone, float time, float fadeTime);

  void Awake() override;
  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  struct HeldStart {
    std::function<void(bool)> onDone;
    float time;
    bool loop;
    float fadeTime;
  };
  static void StartNow(engine::AudioSource* source, std::function<void(bool)> onDone, float time, bool loop, float fadeTime);
  static void StopMusicTweens(engine::AudioSource* source);
  void OnSettingChanged(bool on);

  std::optional<HeldStart> heldStart_;
  static inline engine::Handle<MusicManager> instance_;
  static inline std::shared_ptr<engine::AudioClip> currentClip_;
};
