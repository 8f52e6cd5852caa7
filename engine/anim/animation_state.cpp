/*
 * Keeps one shared playback state per track and moves its clock forward in Update. SetAnimation
 * looks a name up in the bound data, ends the previous playback of that track and stores a new
 * state. The handle it returns shares that state, so a change made through it counts from the next
 * Update. Ending a playback marks it as no longer current and drops its listeners, but its times
 * and frames can still be read.
 */
#include "engine/anim/animation_state.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

void End(detail::TrackEntryState& s) {
  s.current = false;
  s.onComplete.clear();  // listeners may hold the entry itself
}

}  // namespace

TrackEntry& TrackEntry::SetTimeScale(float scale) {
  if (s_) s_->timeScale = scale;
  return *this;
}

TrackEntry& TrackEntry::SetLoop(bool loop) {
  if (s_) s_->loop = loop;
  return *this;
}

TrackEntry& TrackEntry::OnComplete(std::function<void(TrackEntry)> listener) {
  // Ended entries take no more listeners: End has already cleared the list, and one added later
  // could hold the entry and keep it alive for good.
  if (s_ && s_->current && listener) s_->onComplete.push_back(std::move(listener));
  return *this;
}

std::string_view TrackEntry::AnimationName() const { return s_ && s_->animation ? std::string_view(s_->animation->name) : ""; }

float TrackEntry::AnimationEnd() const { return s_ && s_->animation ? s_->animation->Duration() : 0; }

float TrackEntry::AnimationTime() const {
  if (!s_) return 0;
  float end = AnimationEnd();
  auto t = static_cast<float>(s_->trackTime);
  // Must come before the fmod, which gives NaN for a zero length.
  if (end <= 0) return 0;
  if (s_->loop) return std::fmod(t, end);
  return std::min(t, end);
}

int TrackEntry::FrameIndex() const { return s_ && s_->animation ? s_->animation->FrameAt(AnimationTime()) : -1; }

const AnimationFrame* TrackEntry::Frame() const {
  int i = FrameIndex();
  return i < 0 ? nullptr : &s_->animation->frames[i];
}

AnimationState::~AnimationState() { ClearTracks(); }

void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
  ClearTracks();
  data_ = std::move(data);
}

TrackEntry AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0) {
    Debug::LogWarning("[Animation] track " + std::to_string(track) + " does not exist");
    return {};
  }
  const AnimationData* animation = data_ ? data_->FindAnimation(name) : nullptr;
  if (!animation) {
    Debug::LogWarning(data_ ? "[Animation] animation not found: \"" + std::string(name) + "\" in \"" + data_->path() + "\""
                            : "[Animation] no animation data to play \"" + std::string(name) + "\"");
    return {};
  }
  if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
  // Reached only once the lookup has succeeded, so a wrong name leaves the old playback running.
  if (tracks_[track]) End(*tracks_[track]);
  auto s = std::make_shared<detail::TrackEntryState>();
  s->data = data_;
  s->animation = animation;
  s->track = track;
  s->loop = loop;
  tracks_[track] = s;
  return TrackEntry(std::move(s));
}

TrackEntry AnimationState::GetCurrent(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track]) return {};
  return TrackEntry(tracks_[track]);
}

void AnimationState::ClearTrack(int track) {
  if (track < 0 || static_cast<size_t>(track) >= tracks_.size() || !tracks_[track]) return;
  End(*tracks_[track]);
  tracks_[track].reset();
}

void AnimationState::ClearTracks() {
  for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

void AnimationState::Update(float delta) {
  for (size_t i = 0; i < tracks_.size(); ++i) {
    // The copied pointer and the index keep this loop valid when a listener calls SetAnimation,
    // which may drop this state or reallocate tracks_.
    std::shared_ptr<detail::TrackEntryState> s = tracks_[i];
    if (!s) continue;
    double before = s->trackTime;
    s->trackTime += static_cast<double>(delta) * s->timeScale;
    double end = s->animation->Duration();
    bool due;
    // Without length, a looping entry completes on each update and a non-looping one just once.
    // With length 0.5, a looping step from 0.4 to 1.6 moves the floor from 0 to 3, yet the
    // listeners run once, not three times.
    if (end <= 0) due = s->loop || !s->completed;
    else if (s->loop) due = std::floor(s->trackTime / end) > std::floor(before / end);
    else due = !s->completed && s->trackTime >= end;
    if (!due) continue;
    s->completed = true;
    // A listener may replace this track's animation; the rest of the old entry's listeners still run.
    auto listeners = s->onComplete;
    // A listener added during this run is not in the copy, so it waits for the next completion.
    for (auto& listener : listeners) {
      try {
        listener(TrackEntry(s));
      } catch (const std::exception& e) {
        Debug::LogError(std::string("[Animation] a complete listener failed: ") + e.what());
      }
    }
  }
}

}  // namespace engine
