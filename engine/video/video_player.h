#pragma once
// Plays a video file into a texture: its own texture of the video's size, or a render target set
// as `targetTexture` (scaled to fit). A raw image on the same object shows the player's texture
// when it has none of its own. Time moves with the engine's clock (unscaled by default, so a
// paused game does not stop an ad's video), and every frame due by then is decoded, so a headless
// run with the manual clock shows exactly the frames a window run would.
//
// A file that cannot be opened or decoded is logged, raises errorReceived and stops the player.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/video/video_decoder.h"

namespace engine {

class Texture;
class RenderTexture;

class VideoPlayer : public Component {
 public:
  enum class TimeUpdateMode { GameTime = 0, UnscaledGameTime = 1 };

  VideoPlayer();
  ~VideoPlayer() override;

  // Settings (data files and code).
  std::string url;            // the file to play
  bool playOnAwake = true;    // plays once enabled and given a file
  bool isLooping = false;
  float playbackSpeed = 1;
  TimeUpdateMode timeUpdateMode = TimeUpdateMode::UnscaledGameTime;
  std::shared_ptr<RenderTexture> targetTexture;

  // Opens the file now (Play does it when needed); false, logged, on an unusable file.
  bool Prepare();
  bool isPrepared() const { return decoder_.isOpen(); }
  void Play();
  void Pause();
  // Back to the start, not playing.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }

  // Seconds played; the length of the file (0 until prepared).
  double time() const { return time_; }
  double length() const { return decoder_.length(); }
  double frameRate() const { return decoder_.frameRate(); }
  int width() const { return decoder_.width(); }
  int height() const { return decoder_.height(); }
  // Index of the frame on the texture (-1 before the first).
  std::int64_t frame() const { return shownFrame_; }

  // The texture frames land in: the target, else the player's own (null until the first frame).
  std::shared_ptr<Texture> texture() const;
  const std::string& lastError() const { return lastError_; }

  Event<VideoPlayer*> loopPointReached;                   // the end was reached (also when looping)
  Event<VideoPlayer*, const std::string&> errorReceived;  // the file cannot be played

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Advance(double seconds);
  void ShowCurrent();
  void ReportError(const std::string& message);
  void AttachToRawImage();

  VideoDecoder decoder_;
  std::string openedUrl_;
  std::shared_ptr<Texture> ownTexture_;
  bool playing_ = false;
  bool paused_ = false;
  bool wantsPlay_ = false;  // play on awake, waiting for a file
  bool failed_ = false;     // the current url could not be played; not tried again until it changes
  bool haveFrame_ = false;  // a decoded frame waits that is not on the texture yet
  double time_ = 0;
  double loopBase_ = 0;     // time of the current pass's start (looping)
  std::int64_t shownFrame_ = -1;
  std::string lastError_;
};

}  // namespace engine
