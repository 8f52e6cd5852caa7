/*
 * Reports network reachability, and plays or measures skeleton animations. The overloads for world
 * and UI figures pass their pointer on as the common base type, so one private helper serves both.
 * DisplayOn and DurationOn look the animation up through FindAnimation first and catch what it
 * throws, which turns a bad figure or name into a log line for the caller.
 */
#include "game/framework/util.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/application.h"
#include "engine/core/log.h"

namespace {

// The animation of that name in the figure's data; throws with a readable text when there is none.
const engine::AnimationData& FindAnimation(std::string_view animName, const engine::SkeletonComponent* skeleton) {
  // The order matters: the later messages read the skeleton's name, so a null skeleton has to be
  // caught first.
  if (!skeleton) throw std::invalid_argument("the skeleton is missing");
  const engine::SkeletonData* data = skeleton->data();
  if (!data) throw std::invalid_argument("the skeleton \"" + skeleton->name() + "\" has no data");
  const engine::AnimationData* animation = data->FindAnimation(animName);
  if (!animation) {
    throw std::invalid_argument("Animation not found: " + std::string(animName) + " (skeleton \"" + skeleton->name() + "\")");
  }
  return *animation;
}

}  // namespace

bool Util::InternetConnection() {
  bool reachable = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  engine::Debug::LogWarning(reachable ? "Have internet connection" : "No internet connection");
  return reachable;
}

void Util::DisplaySkeletonAnim(std::string_view animName, engine::SkeletonAnimation* skeleton, bool isLoop, float timeScale) {
  DisplayOn(animName, skeleton, isLoop, timeScale);
}

void Util::DisplaySkeletonAnim(std::string_view animName, engine::SkeletonGraphic* skeleton, bool isLoop, float timeScale) {
  DisplayOn(animName, skeleton, isLoop, timeScale);
}

float Util::GetSkeletonAnimDuration(std::string_view animName, engine::SkeletonAnimation* skeleton) {
  return DurationOn(animName, skeleton);
}

float Util::GetSkeletonAnimDuration(std::string_view animName, engine::SkeletonGraphic* skeleton) {
  return DurationOn(animName, skeleton);
}

void Util::DisplayOn(std::string_view animName, engine::SkeletonComponent* skeleton, bool isLoop, float timeScale) {
  try {
    // Called just for its check: an unknown name throws here, before track 0 is touched, so
    // whatever was playing goes on.
    FindAnimation(animName, skeleton);
    skeleton->animationState().SetAnimation(0, animName, isLoop).SetTimeScale(timeScale);
  } catch (const std::exception& e) {
    engine::Debug::Log(e.what());
  }
}

float Util::DurationOn(std::string_view animName, const engine::SkeletonComponent* skeleton) {
  try {
    float duration = FindAnimation(animName, skeleton).Duration();
    // A negative length is raised to zero: -0.5 gives 0, while 1.2 passes unchanged.
    return duration < 0 ? 0 : duration;
  } catch (const std::exception& e) {
    engine::Debug::Log(e.what());
    return 0;
  }
}
