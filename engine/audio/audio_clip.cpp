/*
 * Builds clips either from a bare layout or from encoded WAV or OGG bytes. Decode picks the format
 * by its leading bytes, takes length and layout from the file, asks MixerChunk for a playable
 * buffer and keeps a copy of the encoded bytes. UnloadAudioData drops both the copy and the
 * buffer; LoadAudioData restores them from the file and leaves the layout fields as they were.
 */
#include "engine/audio/audio_clip.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "engine/audio/ogg_info.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"

namespace engine {

namespace {

int ClampToInt(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, std::numeric_limits<int>::max())); }

// The reader points into the span without copying it, so the bytes must outlive it.
SDL_RWops* Reader(std::span<const std::uint8_t> bytes) {
  return SDL_RWFromConstMem(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), INT32_MAX)));
}

bool IsWav(std::span<const std::uint8_t> b) { return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0; }
bool IsOgg(std::span<const std::uint8_t> b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

// Every RIFF chunk must fit in the file: SDL sizes its buffers by what the chunks declare.
bool WavChunksFit(std::span<const std::uint8_t> b) {
  size_t pos = 12;
  while (pos + 8 <= b.size()) {
    // RIFF sizes are little-endian. The top byte is widened before its shift, so a size of 2 GB or
    // more does not turn negative.
    const std::uint64_t size = b[pos + 4] | (b[pos + 5] << 8) | (b[pos + 6] << 16) | (static_cast<std::uint64_t>(b[pos + 7]) << 24);
    if (size > b.size() - pos - 8) return false;
    // Chunks are padded to an even length: a declared size of 5 moves on by 8 + 5 + 1 = 14 bytes.
    pos += 8 + static_cast<size_t>(size) + (size & 1);
  }
  return true;
}

// With the mixer's device open (the desktop build), SDL_mixer decodes the clip for playback.
std::shared_ptr<void> MixerChunk(std::span<const std::uint8_t> bytes) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // Zero means no device is open. The clip then has no playback buffer, which Decode and
  // LoadAudioData do not treat as an error.
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return nullptr;
  SDL_RWops* rw = Reader(bytes);
  if (!rw) return nullptr;
  // The 1 hands the reader to SDL_mixer, which closes it on success and on failure.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) return nullptr;
  return std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
  if (lengthSamples < 0 || channels <= 0 || frequency <= 0) {
    Debug::LogError("[AudioClip] Create: invalid layout for \"" + name + "\"");
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  clip->samples_ = lengthSamples;
  clip->channels_ = channels;
  clip->frequency_ = frequency;
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Decode(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
  auto clip = std::make_shared<AudioClip>();
  clip->name_ = std::move(name);
  if (IsWav(bytes)) {
    SDL_AudioSpec format{};
    Uint8* pcm = nullptr;
    Uint32 length = 0;
    if (!WavChunksFit(bytes)) {
      error = "bad WAV file: a chunk runs past the end of the file";
      return nullptr;
    }
    SDL_RWops* rw = Reader(bytes);
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &format, &pcm, &length)) {
      error = std::string("bad WAV file: ") + SDL_GetError();
      return nullptr;
    }
    // A frame holds one sample per channel: 16-bit stereo takes 2 * 2 = 4 bytes, so 176400 bytes
    // make 44100 frames.
    const Uint32 frameBytes = format.channels * static_cast<Uint32>(SDL_AUDIO_BITSIZE(format.format) / 8);
    clip->channels_ = format.channels;
    clip->frequency_ = format.freq;
    clip->samples_ = frameBytes > 0 ? static_cast<int>(length / frameBytes) : 0;
    SDL_FreeWAV(pcm);
  } else if (IsOgg(bytes)) {
    auto info = ReadOggInfo(bytes, error);
    if (!info) return nullptr;
    clip->channels_ = info->channels;
    clip->frequency_ = info->frequency;
    clip->samples_ = ClampToInt(info->samples);
  } else {
    error = "not a WAV or OGG file";
    return nullptr;
  }
  if (clip->frequency_ <= 0 || clip->channels_ <= 0) {
    error = "invalid sample layout";
    return nullptr;
  }
  clip->outputData = MixerChunk(bytes);
  clip->data_.assign(bytes.begin(), bytes.end());
  return clip;
}

void AudioClip::UnloadAudioData() {
  data_.clear();
  data_.shrink_to_fit();
  outputData.reset();
}

bool AudioClip::LoadAudioData() {
  if (!data_.empty()) return true;
  // Without SetFile there is nowhere to read from, so a clip unloaded in that state stays empty.
  if (file_.empty()) return false;
  auto bytes = AssetFiles::ReadBytes(file_);
  if (!bytes) return false;
  data_.assign(bytes->begin(), bytes->end());
  outputData = MixerChunk(data_);
  return true;
}

}  // namespace engine
