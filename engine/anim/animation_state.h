#pragma once
// Playback of named animations on numbered tracks. SetAnimation replaces what a track plays and
// returns its track entry: a handle to that playback (time scale, loop, progress, complete
// listeners). A complete listener runs each time the animation reaches its end (every loop when
// looping), during the frame update. Entries that have been replaced or cleared stay harmless.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace engine {

class TrackEntry;

namespace detail {
struct TrackEntryState {
  std::shared_ptr<const SkeletonData> data;  // keeps `animation` alive
  const AnimationData* animation = nullptr;
  int track = 0;
  bool loop = false;
  float timeScale = 1;
  double trackTime = 0;
  bool current = true;
  bool completed = false;
  std::vector<std::function<void(TrackEntry)>> onComplete;
};
}  // namespace detail

class TrackEntry {
 public:
  TrackEntry() = default;
  explicit TrackEntry(std::shared_ptr<detail::TrackEntryState> state) : s_(std::move(state)) {}

  // Still what its track plays.
  bool IsCurrent() const { return s_ && s_->current; }
  explicit operator bool() const { return s_ != nullptr; }

  float TimeScale() const { return s_ ? s_->timeScale : 1; }
  TrackEntry& SetTimeScale(float scale);
  bool Loop() const { return s_ && s_->loop; }
  TrackEntry& SetLoop(bool loop);
  // Adds a listener run each time the animation reaches its end.
  TrackEntry& OnComplete(std::function<void(TrackEntry)> listener);

  int TrackIndex() const { return s_ ? s_->track : -1; }
  std::string_view AnimationName() const;
  float AnimationEnd() const;  // the animation's duration
  float TrackTime() const { return s_ ? static_cast<float>(s_->trackTime) : 0; }
  // Time within the animation: wraps when looping, stays at the end otherwise.
  float AnimationTime() const;
  // Reached the end at least once.
  bool IsComplete() const { return s_ && s_->completed; }
  // The frame to show now (-1 for an animation without frames or an empty entry).
  int FrameIndex() const;
  const AnimationFrame* Frame() const;

  bool operator==(const TrackEntry& o) const { return s_ == o.s_; }

 private:
  std::shared_ptr<detail::TrackEntryState> s_;
};

class AnimationState {
 public:
  explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr) : data_(std::move(data)) {}
  ~AnimationState();
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  const SkeletonData* Data() const { return data_.get(); }
  // New data ends whatever the tracks play.
  void SetData(std::shared_ptr<const SkeletonData> data);

  // Plays the animation of that name on the track from its start. An unknown name (or no data)
  // logs a warning, leaves the track as it was and returns an empty entry.
  TrackEntry SetAnimation(int track, std::string_view name, bool loop);
  TrackEntry GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();

  // Advances every track by `delta` seconds (times each entry's time scale) and runs the
  // complete listeners that became due.
  void Update(float delta);

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<std::shared_ptr<detail::TrackEntryState>> tracks_;
};

}  // namespace engine
