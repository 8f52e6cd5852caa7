#pragma once
// Sound through SDL_mixer: each voice of the engine's audio sources plays on a mixer channel,
// with its gain, pause and start position (seeks restart the channel there). SDL_mixer has no
// pitch; voices play at their recorded speed.

#include <SDL2/SDL_mixer.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {

class MixerOutput : public AudioOutput {
 public:
  // Opens the audio device; nullptr with `error` set when there is none.
  static std::shared_ptr<MixerOutput> Open(std::string& error);
  ~MixerOutput() override;

  void Start(const AudioVoice& voice) override;
  void Change(const AudioVoice& voice) override;
  void Stop(std::uint64_t voiceId) override;

  size_t playingVoices() const { return voices_.size(); }

 private:
  MixerOutput() = default;
  struct Playing {
    int channel = -1;
    std::shared_ptr<void> chunk;     // the clip's decoded sound, kept while it plays
    std::unique_ptr<Mix_Chunk> part; // the part from a start position on
    float position = 0;              // where the voice was at `ticks`
    std::uint64_t ticks = 0;
    bool paused = false;
  };
  Mix_Chunk* Decoded(const AudioVoice& voice, std::shared_ptr<void>& keep);
  void Halt(std::uint64_t voiceId);

  std::unordered_map<std::uint64_t, Playing> voices_;
  std::vector<std::uint64_t> owners_;  // voice per channel
  int frequency_ = 44100;
  int channels_ = 2;
  int bytesPerSample_ = 2;
};

}  // namespace engine
