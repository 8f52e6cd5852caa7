/*
 * Binds a component's data to its AnimationState lazily: animationState() compares the current
 * data with what was last bound and rebinds on a difference, and Update goes through it each time.
 */
#include "engine/anim/skeleton_animation.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

namespace engine {

AnimationState& SkeletonComponent::animationState() {
  // Comparing addresses is enough, because state_ still owns the previously bound data and its
  // address cannot be reused meanwhile.
  if (bound_ != skeletonData.get()) {
    state_.SetData(skeletonData);
    bound_ = skeletonData.get();
  }
  return state_;
}

std::optional<float> SkeletonComponent::AnimationDuration(std::string_view name) const {
  const AnimationData* a = skeletonData ? skeletonData->FindAnimation(name) : nullptr;
  if (!a) return std::nullopt;
  return a->Duration();
}

int SkeletonComponent::currentFrameIndex(int track) const {
  // A const query cannot rebind, so after a data swap it reports nothing until animationState() or
  // Update has run.
  return bound_ == skeletonData.get() ? state_.GetCurrent(track).FrameIndex() : -1;
}

const AnimationFrame* SkeletonComponent::currentFrame(int track) const {
  return bound_ == skeletonData.get() ? state_.GetCurrent(track).Frame() : nullptr;
}

void SkeletonComponent::Update() { animationState().Update(Time::deltaTime() * timeScale); }

void SkeletonComponent::VisitFields(FieldVisitor& v) {
  v("skeletonData", skeletonData);
  v("timeScale", timeScale);
  v("color", color);
}

ENGINE_COMPONENT(SkeletonAnimation);
ENGINE_COMPONENT(SkeletonGraphic);

}  // namespace engine
