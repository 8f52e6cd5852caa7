#pragma once
// Plays clips: one clip with a playhead (play, pause, seek, loop) plus any number of one-shots on
// top. Playheads advance with real (unscaled) time at the start of every frame, faster or slower
// with the pitch; the time scale does not touch them. isPlaying is true while the clip or a
// one-shot is playing and the source is not paused.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/core/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource();
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Another clip stops the current one and rewinds.
  void SetClip(std::shared_ptr<AudioClip> clip);

  // From the start, or from the position set through SetTime since the last play.
  void Play();
  // Stops the clip and every one-shot; the playhead goes back to 0.
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip once on top of whatever plays, at volume * volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  bool isPlaying() const;
  // The clip's playhead in seconds; SetTime clamps to the clip's length.
  float time() const { return time_; }
  void SetTime(float seconds);

  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);    // a pitch of 0 or less holds the playheads
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

  // Advances every source by `dt` seconds (the frame loop does this every frame).
  static void AdvanceAll(float dt);

 private:
  struct Voice {
    AudioVoice state;
    float volumeScale = 1;
    bool oneShot = false;
  };
  bool CanPlay() const;
  void Advance(float dt);
  void StartVoice(Voice& voice);
  void StopVoice(Voice& voice);
  void Refresh(Voice& voice);
  void RefreshAll();

  std::shared_ptr<AudioClip> clip_;
  float time_ = 0;
  bool seekPending_ = false;
  bool playing_ = false;  // the clip (not the one-shots)
  bool paused_ = false;
  bool loop_ = false;
  float volume_ = 1;
  float pitch_ = 1;
  bool mute_ = false;
  bool playOnAwake_ = true;
  Voice main_;
  std::vector<Voice> oneShots_;
};

}  // namespace engine
