#pragma once
// Where sounds are heard. Sources keep the timing (their playheads run on real time); an output
// only follows: it starts, changes and stops voices. Without an output the mixer is silent, with
// the same timing; the desktop build sets an SDL_mixer output.

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

// One sound being played: a source's clip, or one of its one-shots.
struct AudioVoice {
  std::uint64_t id = 0;
  std::shared_ptr<AudioClip> clip;
  float position = 0;  // seconds into the clip
  float gain = 1;      // volume, with mute and the one-shot's scale applied
  float pitch = 1;
  bool loop = false;
  bool paused = false;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void Start(const AudioVoice& voice) = 0;
  // Gain, pitch, pause or position changed.
  virtual void Change(const AudioVoice& voice) = 0;
  virtual void Stop(std::uint64_t voiceId) = 0;
};

class AudioMixer {
 public:
  // nullptr: silent.
  static void SetOutput(std::shared_ptr<AudioOutput> output);
  static AudioOutput* output();
};

}  // namespace engine
