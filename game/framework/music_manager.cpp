/*
 * Drives one audio source through static functions that look up the live instance on each call. A
 * start goes through StartNow at volume 0; a watch coroutine then waits until the playhead has
 * moved and only then fades in. The setting is asked at several points: Play holds a start back,
 * the watch skips its fade, and switching the setting on picks up the held start or fades in.
 * Callbacks that run later use handles or fetch the source again, since the objects may be gone by
 * then.
 */
#include "game/framework/music_manager.h"

#include "engine/assets/resources.h"
#include "engine/audio/audio_tweens.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"

ENGINE_COMPONENT(MusicManager);

using engine::AudioClip;
using engine::AudioSource;
using engine::Handle;
using engine::Tween;

engine::AudioSource* MusicManager::AudioSourceReal() {
  MusicManager* music = instance();
  return music ? music->audioSourceReal.get() : nullptr;
}

float MusicManager::MaxVolume() {
  MusicManager* music = instance();
  return music ? music->maxVolume : 1.0f;
}

bool MusicManager::IsPlaying() {
  AudioSource* source = AudioSourceReal();
  return source && source->isPlaying();
}

bool MusicManager::IsOn() {
  MusicManager* music = instance();
  UIToggle* setting = music ? music->musicToggle.get() : nullptr;
  // A setting without a bound UI toggle can be neither seen nor switched: the music stays on.
  return !setting || !setting->hasToggle() || setting->isOn();
}

void MusicManager::SetCurrentClip(std::shared_ptr<AudioClip> clip) {
  // Equal names count as the same clip, so a freshly loaded duplicate neither replaces the current
  // one nor raises the event.
  if (currentClip_ && clip && (clip == currentClip_ || clip->name() == currentClip_->name())) return;
  if (!currentClip_ && !clip) return;
  currentClip_ = std::move(clip);
  OnClipChanged.Invoke(currentClip_ ? currentClip_->name() : std::string());
}

void MusicManager::StopMusicTweens(AudioSource* source) { Tween::Kill(source); }

void MusicManager::StartNow(AudioSource* source, std::function<void(bool)> onDone, float time, bool loop, float fadeTime) {
  // A newer start replaces one that was held back, so switching the setting on later doesn't bring
  // the old one back.
  if (MusicManager* music = instance()) music->heldStart_.reset();
  source->SetTime(time);
  source->SetLoop(loop);
  source->SetVolume(0);
  source->SetPitch(1);
  // A clip switched away from earlier had its audio data unloaded: bring it back before it plays.
  if (const std::shared_ptr<AudioClip>& clip = source->clip(); clip && clip->data().empty() && !clip->file().empty() &&
                                                                  !clip->LoadAudioData()) {
    // Only logged: Play is still called, and the watch reports false if playback doesn't get
    // going.
    engine::Debug::LogError("[MusicManager] cannot load the audio data of " + clip->name());
  }
  source->Play();
  WaitAudioPlay(std::move(onDone), time, fadeTime);
}

void MusicManager::Play(std::function<void(bool)> onDone, float time, bool loop, float fadeTime, float delay) {
  MusicManager* music = instance();
  AudioSource* source = AudioSourceReal();
  if (!source) return;
  // Ends running tweens first, or an earlier fade would go on working against the new start.
  StopMusicTweens(source);
  if (delay > 0) {
    // StartNow is called without asking IsOn, so with the setting off playback still runs, but at
    // volume 0, because the watch skips the fade-in.
    Tween::DelayedCall(
        delay,
        [onDone = std::move(onDone), time, loop, fadeTime] {
          if (AudioSource* s = AudioSourceReal()) StartNow(s, onDone, time, loop, fadeTime);
        },
        true)
        .SetId(kTweenId)
        .SetLink(music);
    return;
  }
  if (!IsOn()) {
    // onDone waits along with the start, and a later held start overwrites this one. music can't
    // be null here, as the source came from it.
    music->heldStart_ = HeldStart{std::move(onDone), time, loop, fadeTime};
    return;
  }
  StartNow(source, std::move(onDone), time, loop, fadeTime);
}

void MusicManager::WaitAudioPlay(std::function<void(bool)> onDone, float time, float fadeTime) {
  MusicManager* music = instance();
  if (!music) return;
  // One watch at a time: a replaced watch no longer reports to its onDone.
  if (music->WaitAudioPlayRoutine) music->StopCoroutine(music->WaitAudioPlayRoutine);
  music->WaitAudioPlayRoutine = music->StartCoroutine(music->DoWaitAudioPlay(std::move(onDone), time, fadeTime));
}

engine::Routine MusicManager::DoWaitAudioPlay(std::function<void(bool)> onDone, float time, float fadeTime) {
  // onDone is a by-value parameter kept in the coroutine frame, so the reference stays valid
  // across the waits.
  auto done = [&onDone](bool ok) {
    if (onDone) onDone(ok);
  };
  double start = engine::Time::time();
  for (;;) {
    AudioSource* source = audioSourceReal.get();
    if (source && source->isPlaying()) {
      // Restarts the clock, so the second wait has its own full limit.
      start = engine::Time::time();
      break;
    }
    if (engine::Time::time() - start > kWatchLimit) {
      engine::Debug::Log("Play Music failed!");
      done(false);
      co_return;
    }
    co_await engine::WaitForNextFrame{};
  }
  for (;;) {
    AudioSource* source = audioSourceReal.get();
    // With time 10 and latency 0.2 the playhead must go past 10.2; isPlaying alone doesn't show
    // that it moves.
    if (source && source->time() > time + latency) {
      done(true);
      if (IsOn()) engine::DOFade(source, MaxVolume(), fadeTime).SetUpdate(true).SetId(kTweenId);
      co_return;
    }
    if (engine::Time::time() - start > kWatchLimit) {
      engine::Debug::Log("Play Music -> wait latency failed!");
      done(false);
      co_return;
    }
    co_await engine::WaitForNextFrame{};
  }
}

void MusicManager::Stop(std::function<void()> onDone, bool pitch, float fadeTime) {
  auto done = [onDone] {
    if (onDone) onDone();
  };
  AudioSource* source = AudioSourceReal();
  if (!source) return;
  // Otherwise switching the setting on later would start music that has been stopped.
  if (MusicManager* music = instance()) music->heldStart_.reset();
  if (fadeTime == 0 || source->volume() == 0) {
    source->Stop();
    done();
    return;
  }
  if (!source->isPlaying()) {
    done();
    return;
  }
  Handle<AudioSource> held(source);
  engine::DOFade(source, 0, fadeTime)
      .SetUpdate(true)
      .SetId(kTweenId)
      .OnUpdate([held, pitch] {
        if (AudioSource* s = held.get(); s && pitch) s->SetPitch(s->volume());
      })
      .OnComplete([held, done] {
        if (AudioSource* s = held.get()) {
          // The fade leaves the volume at 0, so volume and pitch are restored for the next use of
          // the source.
          s->SetPitch(1);
          s->SetVolume(MaxVolume());
          s->Stop();
        }
        done();
      });
}

void MusicManager::Pause() {
  if (AudioSource* source = AudioSourceReal()) source->Pause();
}

void MusicManager::UnPause(float fadeTime) {
  AudioSource* source = AudioSourceReal();
  if (!source) return;
  // Set before UnPause so that playback doesn't resume at the old volume for a moment.
  if (fadeTime > 0 || !IsOn()) source->SetVolume(0);
  if (IsOn()) engine::DOFade(source, MaxVolume(), fadeTime).SetUpdate(true).SetId(kTweenId);
  source->UnPause();
}

void MusicManager::FadeIn(std::function<void()> onDone, float volume, float fadeTime) {
  AudioSource* source = AudioSourceReal();
  if (!source) return;
  StopMusicTweens(source);
  // Checked after the tweens are ended: with the setting off a running fade stops where it is and
  // onDone isn't called.
  if (!IsOn()) return;
  engine::DOFade(source, volume, fadeTime).SetUpdate(true).SetId(kTweenId).OnComplete([onDone] {
    if (onDone) onDone();
  });
}

void MusicManager::FadeOut(std::function<void()> onDone, float fadeTime) {
  AudioSource* source = AudioSourceReal();
  if (!source) return;
  StopMusicTweens(source);
  // The source isn't stopped, so a later FadeIn continues at the playhead's current place.
  engine::DOFade(source, 0, fadeTime).SetUpdate(true).SetId(kTweenId).OnComplete([onDone] {
    if (onDone) onDone();
  });
}

void MusicManager::SetPitch(float pitch, float timeAnim, std::function<void()> onDone, std::function<void(float)> onUpdate) {
  AudioSource* source = AudioSourceReal();
  if (!source) return;
  if (timeAnim <= 0) {
    source->SetPitch(pitch);
    return;
  }
  StopMusicTweens(source);
  Handle<AudioSource> held(source);
  engine::DOPitch(source, pitch, timeAnim)
      .SetUpdate(true)
      .SetId(kTweenId)
      .OnUpdate([held, onUpdate] {
        AudioSource* s = held.get();
        if (s && onUpdate && IsOn()) onUpdate(s->volume());
      })
      .OnComplete([onDone] {
        if (onDone) onDone();
      });
}

void MusicManager::Init(std::function<void(bool)> onDone, std::shared_ptr<AudioClip> clip, bool autoPlay) {
  auto done = [onDone](bool ok) {
    if (onDone) onDone(ok);
  };
  AudioSource* source = AudioSourceReal();
  if (!source) return;
  if (!clip) {
    engine::Debug::LogWarning("[MusicManager] Init without a clip");
    done(false);
    return;
  }
  // Captures by value, because when another clip is playing it runs only after Stop's fade, when
  // Init has already returned.
  auto install = [onDone, done, autoPlay](std::shared_ptr<AudioClip> next) {
    // Listeners of OnClipChanged run before the source has the new clip.
    SetCurrentClip(std::move(next));
    if (AudioSource* s = AudioSourceReal()) s->SetClip(currentClip_);
    if (autoPlay) {
      Play(onDone, 0, true, 0.5f, 0);
    } else {
      done(true);
    }
  };
  if (!currentClip_) {
    install(std::move(clip));
    return;
  }
  if (currentClip_->name() != clip->name()) {
    // Stop runs its callback when the fade ends, or at once when nothing is playing, so the old
    // audio data is unloaded only after playback has ended.
    Stop(
        [install, clip] {
          std::shared_ptr<AudioClip> old = currentClip_;
          engine::Resources::UnloadUnusedAssets();
          old->UnloadAudioData();
          install(clip);
        },
        false, 0.25f);
    return;
  }
  if (autoPlay && !source->isPlaying()) {
    Play(onDone, 0, true, 0.5f, 0);
  } else {
    done(true);
  }
}

void MusicManager::Awake() {
  instance_ = this;
  if (!audioSourceReal) audioSourceReal = GetComponent<AudioSource>();
}

void MusicManager::Start() {
  UIToggle* setting = musicToggle.get();
  if (!setting) return;
  Handle<MusicManager> self(this);
  setting->OnChangedAction([self](bool on) {
    if (MusicManager* me = self.get()) me->OnSettingChanged(on);
  });
}

void MusicManager::OnSettingChanged(bool on) {
  if (!on) {
    FadeOut({}, 0.5f);
    return;
  }
  AudioSource* source = audioSourceReal.get();
  if (heldStart_ && source && !source->isPlaying()) {
    // Taken out first because StartNow clears heldStart_ itself.
    HeldStart held = std::move(*heldStart_);
    heldStart_.reset();
    StartNow(source, std::move(held.onDone), held.time, held.loop, held.fadeTime);
    return;
  }
  // FadeIn asks IsOn again, so the toggle must already report its new state when it raises this
  // callback.
  FadeIn({}, MaxVolume(), 0.125f);
}

void MusicManager::VisitFields(engine::FieldVisitor& v) {
  v("audioSourceReal", audioSourceReal);
  v("defaultClip", defaultClip);
  v("musicToggle", musicToggle);
  v("maxVolume", maxVolume);
}
