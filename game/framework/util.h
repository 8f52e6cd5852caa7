#pragma once
// Small static helpers of the game: network reachability and the animated figures.

#include <string_view>

namespace engine {
class SkeletonAnimation;
class SkeletonGraphic;
class SkeletonComponent;
}  // namespace engine

class Util {
 public:
  // Whether the platform reports any internet reachability (carrier data or local network). Logs
  // the answer every time; sends no request.
  static bool InternetConnection();

  // Plays the named animation on track 0 of a world or UI figure, with the loop flag and the
  // track entry's time scale. A missing figure or an unknown name is logged at info level.
  static void DisplaySkeletonAnim(std::string_view animName, engine::SkeletonAnimation* skeleton, bool isLoop = false, float timeScale = 1);
  static void DisplaySkeletonAnim(std::string_view animName, engine::SkeletonGraphic* skeleton, bool isLoop = false, float timeScale = 1);
  // The named animation's duration in seconds; 0 (logged at info level) for a missing figure or
  // an unknown name, and never below 0.
  static float GetSkeletonAnimDuration(std::string_view animName, engine::SkeletonAnimation* skeleton);
  static float GetSkeletonAnimDuration(std::string_view animName, engine::SkeletonGraphic* skeleton);

 private:
  static void DisplayOn(std::string_view animName, engine::SkeletonComponent* skeleton, bool isLoop, float timeScale);
  static float DurationOn(std::string_view animName, const engine::SkeletonComponent* skeleton);
};
