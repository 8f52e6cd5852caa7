/*
 * Plays engine voices on a fixed pool of SDL_mixer channels and keeps two tables in step: voices_
 * leads from a voice id to its channel and samples, owners_ from a channel back to the voice that
 * last took it, 0 meaning none. Start claims a channel; Change compares the reported position with
 * the one the clock predicts and goes back through Start on a seek. A sound that ends by itself
 * keeps its record until its channel is taken again or the voice is halted.
 */
#include "engine/backends/mixer_output.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace engine {
namespace {

constexpr int kChannels = 32;
// A jump further than this from where a voice should be is a seek.
constexpr float kSeekTolerance = 0.25f;

int Volume(float gain) { return static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::shared_ptr<MixerOutput> MixerOutput::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("no audio device: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::shared_ptr<MixerOutput> out(new MixerOutput());
  Uint16 format = 0;
  Mix_QuerySpec(&out->frequency_, &format, &out->channels_);
  out->bytesPerSample_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  Mix_AllocateChannels(kChannels);
  out->owners_.assign(kChannels, 0);
  return out;
}

MixerOutput::~MixerOutput() {
  // Playback stops before voices_ lets go of the samples it reads from.
  Mix_HaltChannel(-1);
  voices_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The decoded chunk is cached in the clip for later plays, and `keep` takes a share so the samples
// last while a voice uses them.
Mix_Chunk* MixerOutput::Decoded(const AudioVoice& voice, std::shared_ptr<void>& keep) {
  AudioClip& clip = *voice.clip;
  if (!clip.outputData && !clip.data().empty()) {
    // Clips loaded before the device opened are decoded on first play.
    SDL_RWops* rw = SDL_RWFromConstMem(clip.data().data(), static_cast<int>(std::min<size_t>(clip.data().size(), INT32_MAX)));
    if (Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr) {
      clip.outputData = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    }
  }
  keep = clip.outputData;
  return static_cast<Mix_Chunk*>(keep.get());
}

void MixerOutput::Start(const AudioVoice& voice) {
  if (!voice.clip) return;
  Halt(voice.id);
  Playing p;
  Mix_Chunk* chunk = Decoded(voice, p.chunk);
  if (!chunk) return;
  const int frameBytes = std::max(1, channels_ * bytesPerSample_);
  // Seconds become whole frames before bytes, so the cut never splits a frame: 0.5 s at 44100 Hz
  // with 4-byte frames is 22050 * 4 = 88200.
  const auto offset = static_cast<Uint32>(std::max(0.0f, voice.position) * static_cast<float>(frequency_)) * static_cast<Uint32>(frameBytes);
  Mix_Chunk* play = chunk;
  if (offset > 0) {
    if (offset >= chunk->alen) return;
    // The leading 0 marks the samples as borrowed; p.chunk keeps them alive.
    p.part = std::make_unique<Mix_Chunk>(Mix_Chunk{0, chunk->abuf + offset, chunk->alen - offset, chunk->volume});
    play = p.part.get();
  }
  const int channel = Mix_PlayChannel(-1, play, voice.loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(owners_.size())) return;
  // Whatever played on this channel before has finished.
  if (std::uint64_t previous = owners_[static_cast<size_t>(channel)]; previous != 0) voices_.erase(previous);
  owners_[static_cast<size_t>(channel)] = voice.id;
  Mix_Volume(channel, Volume(voice.gain));
  if (voice.paused) Mix_Pause(channel);
  p.channel = channel;
  p.position = voice.position;
  p.ticks = SDL_GetTicks64();
  p.paused = voice.paused;
  voices_[voice.id] = std::move(p);
}

void MixerOutput::Change(const AudioVoice& voice) {
  auto it = voices_.find(voice.id);
  if (it == voices_.end()) return;
  Playing& p = it->second;
  const std::uint64_t now = SDL_GetTicks64();
  float expected = p.position;
  if (!p.paused) expected += static_cast<float>(now - p.ticks) / 1000.0f * std::max(voice.pitch, 0.0f);
  float jump = std::fabs(voice.position - expected);
  if (voice.loop && voice.clip && voice.clip->length() > 0) {
    const float length = voice.clip->length();
    jump = std::fmod(jump, length);
    // On a loop the distance wraps: in a 10 s clip, 9.9 expected and 0.1 reported differ by 9.8,
    // which becomes 0.2 and is no seek.
    jump = std::min(jump, length - jump);
  }
  if (jump > kSeekTolerance) {
    Start(voice);
    return;
  }
  Mix_Volume(p.channel, Volume(voice.gain));
  if (voice.paused && !p.paused) Mix_Pause(p.channel);
  if (!voice.paused && p.paused) Mix_Resume(p.channel);
  p.paused = voice.paused;
  p.position = voice.position;
  p.ticks = now;
}

void MixerOutput::Stop(std::uint64_t voiceId) { Halt(voiceId); }

void MixerOutput::Halt(std::uint64_t voiceId) {
  auto it = voices_.find(voiceId);
  if (it == voices_.end()) return;
  const int channel = it->second.channel;
  if (owners_[static_cast<size_t>(channel)] == voiceId) {
    Mix_HaltChannel(channel);
    owners_[static_cast<size_t>(channel)] = 0;
  }
  voices_.erase(it);
}

}  // namespace engine
