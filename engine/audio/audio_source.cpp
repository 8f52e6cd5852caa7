/*
 * Keeps the playheads itself and mirrors them to whatever AudioOutput is set. A source has one
 * main voice, whose playhead is time_, and a list of one-shots that carry their own positions. The
 * first source built registers a frame hook, through which AdvanceAll moves the sources in the
 * shared State and ends voices that reach their clip's length. The setters for loop, volume, pitch
 * and mute change a member and then call RefreshAll, which recomputes the voices and reports them
 * to the output.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

namespace engine {

ENGINE_COMPONENT(AudioSource);

namespace {

// The source pointers are not owned: the constructor adds the source and the destructor erases it,
// so AdvanceAll does not meet a dead one.
struct State {
  std::vector<AudioSource*> sources;  // from construction to destruction
  std::shared_ptr<AudioOutput> output;
  // Starts at 1 because id 0 marks a voice that is not started or already stopped, which StopVoice
  // skips.
  std::uint64_t nextVoice = 1;
  bool hooked = false;
};

// Never destroyed: objects may still be torn down during static destruction.
State& S() {
  static State* s = new State;
  return *s;
}

}  // namespace

void AudioMixer::SetOutput(std::shared_ptr<AudioOutput> output) { S().output = std::move(output); }
AudioOutput* AudioMixer::output() { return S().output.get(); }

AudioSource::AudioSource() {
  auto& s = S();
  s.sources.push_back(this);
  if (!s.hooked) {
    s.hooked = true;
    Engine::AddFrameHook(FramePhase::EarlyUpdate, [] { AudioSource::AdvanceAll(Time::unscaledDeltaTime()); });
  }
}

AudioSource::~AudioSource() {
  if (playing_) StopVoice(main_);
  for (auto& v : oneShots_) StopVoice(v);
  std::erase(S().sources, this);
}

void AudioSource::AdvanceAll(float dt) {
  // Advancing calls nothing outside the source, so the list cannot change on the way.
  for (AudioSource* source : S().sources) source->Advance(dt);
}

bool AudioSource::CanPlay() const {
  if (isActiveAndEnabled() && !isDestroying()) return true;
  Debug::LogWarning("Can not play a disabled audio source");
  return false;
}

void AudioSource::StartVoice(Voice& voice) {
  voice.state.id = S().nextVoice++;
  voice.state.paused = paused_;
  Refresh(voice);
  if (AudioOutput* out = AudioMixer::output()) out->Start(voice.state);
}

void AudioSource::StopVoice(Voice& voice) {
  if (voice.state.id == 0) return;
  if (AudioOutput* out = AudioMixer::output()) out->Stop(voice.state.id);
  voice.state.id = 0;
}

void AudioSource::Refresh(Voice& voice) {
  // Mute zeroes the gain without touching volume_, so unmuting restores it. Otherwise volume 0.5
  // with a one-shot scale of 0.5 gives 0.25.
  voice.state.gain = mute_ ? 0.0f : volume_ * voice.volumeScale;
  voice.state.pitch = pitch_;
  voice.state.paused = paused_;
  voice.state.loop = !voice.oneShot && loop_;
}

void AudioSource::RefreshAll() {
  AudioOutput* out = AudioMixer::output();
  if (playing_) {
    main_.state.position = time_;
    Refresh(main_);
    if (out) out->Change(main_.state);
  }
  for (auto& v : oneShots_) {
    Refresh(v);
    if (out) out->Change(v.state);
  }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  if (playing_) {
    StopVoice(main_);
    playing_ = false;
  }
  clip_ = std::move(clip);
  time_ = 0;
  seekPending_ = false;
}

void AudioSource::Play() {
  if (!CanPlay() || !clip_) return;
  // A pending seek is used once: in a 10 s clip, Play after SetTime(3) starts at 3 s and the next
  // Play starts at 0.
  if (!seekPending_) time_ = 0;
  seekPending_ = false;
  if (playing_) StopVoice(main_);
  paused_ = false;
  playing_ = true;
  main_ = Voice{};
  main_.state.clip = clip_;
  main_.state.position = time_;
  StartVoice(main_);
  // The pause flag covers one-shots as well, so clearing it above has to reach those that were
  // paused.
  for (auto& v : oneShots_) {
    Refresh(v);
    if (AudioOutput* out = AudioMixer::output()) out->Change(v.state);
  }
}

void AudioSource::Stop() {
  if (playing_) StopVoice(main_);
  for (auto& v : oneShots_) StopVoice(v);
  oneShots_.clear();
  playing_ = false;
  paused_ = false;
  time_ = 0;
  seekPending_ = false;
}

void AudioSource::Pause() {
  if (paused_) return;
  paused_ = true;
  RefreshAll();
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  RefreshAll();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Debug::LogWarning("PlayOneShot was called with a null AudioClip");
    return;
  }
  if (!CanPlay()) return;
  Voice v;
  v.oneShot = true;
  v.volumeScale = volumeScale;
  v.state.clip = std::move(clip);
  oneShots_.push_back(std::move(v));
  // Started in its place in the vector, so the new id lands in the element that StopVoice reads
  // later.
  StartVoice(oneShots_.back());
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  // std::clamp lets NaN through, so non-finite values become 0 first.
  time_ = std::clamp(std::isfinite(seconds) ? seconds : 0.0f, 0.0f, clip_->length());
  seekPending_ = true;
  if (playing_) {
    main_.state.position = time_;
    if (AudioOutput* out = AudioMixer::output()) out->Change(main_.state);
  }
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  RefreshAll();
}

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
  RefreshAll();
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = std::isfinite(pitch) ? pitch : 1.0f;
  RefreshAll();
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  RefreshAll();
}

void AudioSource::Advance(float dt) {
  if (paused_ || !isActiveAndEnabled()) return;
  // Pitch scales the step: 0.02 s at pitch 1.5 moves the playhead 0.03 s. A negative pitch counts
  // as 0.
  const float step = dt * std::max(pitch_, 0.0f);
  if (playing_) {
    const float length = clip_ ? clip_->length() : 0.0f;
    time_ += step;
    if (time_ >= length) {
      if (loop_ && length > 0) {
        // The overshoot is kept, so a 2 s clip at 2.25 s goes on at 0.25 s. The length test above
        // keeps fmod away from a zero divisor, which would give NaN.
        time_ = std::fmod(time_, length);
      } else {
        StopVoice(main_);
        playing_ = false;
        time_ = 0;
      }
    }
    main_.state.position = time_;
  }
  for (auto it = oneShots_.begin(); it != oneShots_.end();) {
    it->state.position += step;
    if (it->state.position >= it->state.clip->length()) {
      StopVoice(*it);
      it = oneShots_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

// Disabling ends the voices and rewinds instead of pausing, so enabling again does not resume
// where the sound was.
void AudioSource::OnDisable() { Stop(); }

// Settings are visited; the playhead, pause flag and voices are run-time state and stay out.
void AudioSource::VisitFields(FieldVisitor& v) {
  v("clip", clip_);
  v("loop", loop_);
  v("volume", volume_);
  v("pitch", pitch_);
  v("mute", mute_);
  v("playOnAwake", playOnAwake_);
}

}  // namespace engine
