#pragma once
// Watches a download for a stall: the time during which its progress marker did not move. It is
// fed each frame's time step, so a caller that passes scaled time stops the clock while paused.

namespace engine {

class DownloadStallTimer {
 public:
  explicit DownloadStallTimer(double limitSeconds = 5.0) : limit_(limitSeconds) {}

  // True once the marker has stayed the same for the limit.
  bool Update(double marker, double deltaSeconds) {
    if (marker != last_) {
      last_ = marker;
      elapsed_ = 0;
      return false;
    }
    elapsed_ += deltaSeconds;
    return elapsed_ >= limit_;
  }

  double lastMarker() const { return last_; }
  double elapsed() const { return elapsed_; }
  double limit() const { return limit_; }

 private:
  double limit_;
  double last_ = 0;
  double elapsed_ = 0;
};

}  // namespace engine
