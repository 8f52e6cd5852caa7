/*
 * Turns elapsed time into decoded frames on a texture. OnEnable only records the wish to play;
 * Update acts on it, opens the file through Play and Prepare, and afterwards feeds each time step
 * to Advance, which pulls frames from the decoder and hands those that are due to ShowCurrent.
 * Failures meet in ReportError, which halts playback until the url changes or Play is called
 * again.
 */
#include "engine/video/video_player.h"

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/render2d/render_texture.h"
#include "engine/render2d/texture.h"
#include "engine/ui/raw_image.h"

namespace engine {

ENGINE_COMPONENT(VideoPlayer);

namespace {
// Decoded frames one update may go through (a huge time step, a very short looping file).
constexpr int kMaxFramesPerUpdate = 100000;
constexpr double kEpsilon = 1e-6;
}  // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

std::shared_ptr<Texture> VideoPlayer::texture() const {
  if (targetTexture) return targetTexture;
  return ownTexture_;
}

void VideoPlayer::ReportError(const std::string& message) {
  // State settles before the event goes out, so a handler sees a stopped player and nothing here
  // overwrites what it changes.
  lastError_ = message;
  failed_ = true;
  playing_ = false;
  paused_ = false;
  wantsPlay_ = false;
  Debug::LogError("[VideoPlayer] Cannot play \"" + url + "\": " + message);
  errorReceived.Invoke(this, message);
}

bool VideoPlayer::Prepare() {
  if (decoder_.isOpen() && openedUrl_ == url) return true;
  decoder_.Close();
  // Recorded before opening, so a file that fails counts as tried: Update sees the same url with
  // failed_ set and does not reopen it every frame.
  openedUrl_ = url;
  time_ = loopBase_ = 0;
  shownFrame_ = -1;
  haveFrame_ = false;
  failed_ = false;
  if (!decoder_.Open(url)) {
    ReportError(decoder_.error());
    return false;
  }
  lastError_.clear();
  return true;
}

void VideoPlayer::Play() {
  if (!Prepare()) return;
  playing_ = true;
  paused_ = false;
  wantsPlay_ = false;
  // The first picture shows at once.
  if (shownFrame_ < 0) Advance(0);
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  playing_ = false;
  paused_ = false;
  wantsPlay_ = false;
  time_ = loopBase_ = 0;
  shownFrame_ = -1;
  haveFrame_ = false;
  // The file stays open and rewound, so the next Play skips opening it.
  if (decoder_.isOpen() && !decoder_.Rewind()) ReportError(decoder_.error());
}

void VideoPlayer::OnEnable() {
  if (playOnAwake) wantsPlay_ = true;
}

void VideoPlayer::OnDisable() { Stop(); }

void VideoPlayer::OnDestroy() {
  playing_ = false;
  decoder_.Close();
  ownTexture_.reset();
}

void VideoPlayer::Update() {
  if (url != openedUrl_ && decoder_.isOpen()) {
    // A new file: start over with it.
    const bool resume = playing_;
    decoder_.Close();
    playing_ = false;
    if (resume) wantsPlay_ = true;
  }
  if (url != openedUrl_) failed_ = false;
  if (wantsPlay_ && !playing_ && !failed_ && !url.empty()) {
    Play();
    // Play has already shown the first picture; this update's time step is not added to the clock.
    return;
  }
  if (!playing_) return;
  const float dt = timeUpdateMode == TimeUpdateMode::GameTime ? Time::deltaTime() : Time::unscaledDeltaTime();
  Advance(static_cast<double>(dt) * playbackSpeed);
}

void VideoPlayer::Advance(double seconds) {
  // A zero or negative step leaves the clock where it is, so a negative playbackSpeed never runs
  // backwards.
  if (seconds > 0) time_ += seconds;
  const double step = 1.0 / decoder_.frameRate();
  for (int guard = 0; guard < kMaxFramesPerUpdate && playing_; ++guard) {
    const double local = time_ - loopBase_;
    if (!haveFrame_) {
      if (!decoder_.Next()) {
        if (!decoder_.error().empty()) return ReportError(decoder_.error());
        // The stream is over: the pass ends once its length has played.
        const double passLength = std::max(decoder_.length(), shownFrame_ >= 0 ? decoder_.frameTime() + step : 0.0);
        if (local + kEpsilon < passLength) return;
        loopPointReached.Invoke(this);
        if (!playing_) return;  // a handler stopped or paused it
        // A pass without length ends even when looping, since loopBase_ could not move forward.
        if (!isLooping || passLength <= 0) {
          playing_ = false;
          time_ = loopBase_ + passLength;
          return;
        }
        // Moving the base by the pass length keeps the overshoot: with a 2 s file and time_ at
        // 2.05, the new pass starts with local at 0.05.
        loopBase_ += passLength;
        if (!decoder_.Rewind()) return ReportError(decoder_.error());
        shownFrame_ = -1;
        continue;
      }
      haveFrame_ = true;
    }
    // The first frame of a pass shows at once; later ones when their time has come.
    if (shownFrame_ >= 0 && decoder_.frameTime() > local + kEpsilon) return;
    // Each due frame is shown in turn, so after a long step the last one due stays on the texture.
    haveFrame_ = false;
    shownFrame_ = decoder_.decodedFrames() - 1;
    ShowCurrent();
  }
}

void VideoPlayer::ShowCurrent() {
  Texture* destination = nullptr;
  if (targetTexture) {
    // The frame is dropped but already counts as shown, so playback keeps its pace without a
    // usable target.
    if (!targetTexture->IsCreated()) return;
    destination = targetTexture.get();
  } else {
    // The texture is reused while the size fits, so its holders keep seeing new frames.
    if (!ownTexture_ || ownTexture_->width() != decoder_.width() || ownTexture_->height() != decoder_.height()) {
      ownTexture_ = std::make_shared<Texture2D>(decoder_.width(), decoder_.height());
      ownTexture_->SetName("VideoPlayer");
    }
    destination = ownTexture_.get();
    AttachToRawImage();
  }
  if (!decoder_.CopyTo(*destination) && !decoder_.error().empty()) ReportError(decoder_.error());
}

void VideoPlayer::AttachToRawImage() {
  auto* raw = GetComponent<RawImage>();
  // The name marks a texture as replaceable: an image showing any other texture is left alone.
  if (raw && (!raw->texture() || raw->texture()->name() == "VideoPlayer")) raw->SetTexture(ownTexture_);
}

// targetTexture is not among the fields, so code has to set it.
void VideoPlayer::VisitFields(FieldVisitor& v) {
  v("url", url);
  v("playOnAwake", playOnAwake);
  v("isLooping", isLooping);
  v("playbackSpeed", playbackSpeed);
  v("timeUpdateMode", timeUpdateMode);
}

}  // namespace engine
