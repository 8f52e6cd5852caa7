#pragma once
// Tween shortcuts for audio sources: volume (fades) and pitch. Header only; link engine_tween.

#include "engine/audio/audio_source.h"
#include "engine/tween/tween.h"

namespace engine {

inline Tween DOFade(AudioSource* source, float volume, float duration) {
  return Tween::To(
      source, [](AudioSource& s) { return s.volume(); }, [](AudioSource& s, float v) { s.SetVolume(v); }, volume, duration);
}

inline Tween DOPitch(AudioSource* source, float pitch, float duration) {
  return Tween::To(
      source, [](AudioSource& s) { return s.pitch(); }, [](AudioSource& s, float p) { s.SetPitch(p); }, pitch, duration);
}

}  // namespace engine
