#pragma once
// Decodes the first video stream of a file (H.264 in MP4 and whatever else the FFmpeg libraries
// read) frame by frame, and converts a decoded frame into an engine texture. One thread, no
// exceptions: a file that cannot be read or decoded ends in false and an error text.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class Texture;

class VideoDecoder {
 public:
  // Larger pictures are refused (a hostile file cannot ask for huge buffers).
  static constexpr int kMaxSide = 4096;

  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  bool Open(const std::string& path);
  // Reads from a copy of the bytes (fuzzing, files already in memory).
  bool OpenMemory(std::span<const std::uint8_t> bytes);
  void Close();
  bool isOpen() const;

  int width() const { return width_; }
  int height() const { return height_; }
  double frameRate() const { return frameRate_; }
  // Seconds; 0 when the file does not say and nothing was decoded to the end yet.
  double length() const { return length_; }

  // Decodes the next frame. False at the end of the stream (ended()) or on an error (error()).
  bool Next();
  bool ended() const { return ended_; }
  // Presentation time of the last decoded frame, in seconds from the stream's start.
  double frameTime() const { return frameTime_; }
  // Frames decoded since the start (or the last rewind).
  std::int64_t decodedFrames() const { return decodedFrames_; }
  // Back to the first frame.
  bool Rewind();

  // Scales the last decoded frame into the texture's size (RGBA, bottom row first) and marks it
  // changed. False when there is no frame or the texture is empty.
  bool CopyTo(Texture& texture);

  const std::string& error() const { return error_; }

 private:
  struct Impl;
  bool Fail(std::string message);
  bool Setup();

  std::unique_ptr<Impl> impl_;
  int width_ = 0;
  int height_ = 0;
  double frameRate_ = 0;
  double length_ = 0;
  double frameTime_ = 0;
  std::int64_t decodedFrames_ = 0;
  bool ended_ = false;
  std::string error_;
};

}  // namespace engine
