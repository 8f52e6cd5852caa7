#pragma once
// A sound: its name, length and sample layout, and the encoded file it came from (WAV or OGG),
// which the playback output decodes. Clips are shared assets (std::shared_ptr).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/fields.h"

namespace engine {

class AudioClip {
 public:
  // A silent clip made in code: lengthSamples frames of `channels` channels at `frequency` Hz.
  static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels, int frequency);
  // A clip from WAV or OGG (Vorbis, Opus) bytes; nullptr with `error` set when they are neither.
  static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name, std::string& error);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Seconds.
  float length() const { return frequency_ > 0 ? static_cast<float>(static_cast<double>(samples_) / frequency_) : 0.0f; }
  // Frames (samples per channel).
  int samples() const { return samples_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // The resource path it was loaded from ("" when made in code).
  const std::string& path() const { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  // The encoded file; empty for clips made in code and after UnloadAudioData.
  const std::vector<std::uint8_t>& data() const { return data_; }
  // The file under the assets folder the data came from (with its extension), or "".
  const std::string& file() const { return file_; }
  void SetFile(std::string file) { file_ = std::move(file); }
  // Drops the encoded data and the output's copy; name, length and layout stay.
  void UnloadAudioData();
  // Reads the encoded data again from file(); false when there is none or it cannot be read.
  bool LoadAudioData();

  // Whatever the playback output keeps for this clip (a decoded buffer); dropped with the data.
  std::shared_ptr<void> outputData;

 private:
  std::string name_;
  std::string path_;
  std::string file_;
  int samples_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  std::vector<std::uint8_t> data_;
};

template <>
struct AssetCodec<AudioClip> {
  static std::string PathOf(const AudioClip& clip) { return clip.path(); }
  static std::shared_ptr<AudioClip> Load(const std::string& path);
};

}  // namespace engine
