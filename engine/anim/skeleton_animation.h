#pragma once
// Animated figures: SkeletonAnimation in the world, SkeletonGraphic on a UI canvas. Both play the
// named animations of their data (see skeleton_data.h) through an AnimationState that advances
// with the scaled frame time in Update. Drawing is the renderers' part: they show the sprite of
// currentFrame() tinted with `color`.
//
//   skeleton->animationState().SetAnimation(0, "1", false).OnComplete([=](TrackEntry) { ... });

#include <memory>
#include <optional>
#include <string_view>

#include "engine/anim/animation_state.h"
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class SkeletonComponent : public Component {
 public:
  std::shared_ptr<SkeletonData> skeletonData;
  float timeScale = 1;
  Color color = Color::white();

  // The state playing `skeletonData` (rebinds, ending its tracks, when the data was replaced).
  AnimationState& animationState();
  const SkeletonData* data() const { return skeletonData.get(); }
  // The duration of the named animation, or nothing when the data has no such animation.
  std::optional<float> AnimationDuration(std::string_view name) const;

  // What to draw now for a track: its frame index (-1 when nothing plays) and frame.
  int currentFrameIndex(int track = 0) const;
  const AnimationFrame* currentFrame(int track = 0) const;

  void Update() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  AnimationState state_;
  const SkeletonData* bound_ = nullptr;
};

class SkeletonAnimation : public SkeletonComponent {};

class SkeletonGraphic : public SkeletonComponent {};

}  // namespace engine
