#pragma once
// Static helpers for scene transforms: scale, depth and rotation tweens, a shake, endless-style
// turn and jump loops, child clean-up through the object pool, drawing layers and one-axis access
// to position, scale and rotation. Tweens run on the tween facility's default time base.

#include <functional>
#include <vector>

#include "engine/core/transform.h"

class TransformExtend {
 public:
  using TweenCallback = std::function<void()>;

  // Without autoReverse: scale to scaleTo in time × 0.35, no delay, earlier tweens left running.
  // With it: earlier tweens killed, scale to scaleTo after the delay, then back to scaleFrom.
  static void DoScale(engine::Transform* transform, float scaleFrom, float scaleTo, float time, float delay, bool autoReverse);
  static void DoMoveZ(engine::Transform* transform, float from, float to, float time, float delay, bool autoReverse,
                      TweenCallback onDone);
  static void DoRotateZ(engine::Transform* transform, float to, float time, float delay, TweenCallback onDone);
  static void DoShakeScreen(engine::Transform* transform, float time, float strength, float delay, TweenCallback onDone);
  // Full local turns of -360 degrees, `loop` times, each adding another turn.
  static void DoRotate(engine::Transform* transform, float time, int loop, TweenCallback onDone, bool resetLocal);
  // Local y to detalY and back, `loop` cycles in all.
  static void DoJump(engine::Transform* transform, float time, int loop, float detalY, TweenCallback onDone, bool resetLocal);

  // Returns every child's object to the object pool, last child first.
  static engine::Transform* ClearChild(engine::Transform* transform);
  static engine::Transform* RecycleChild(engine::Transform* transform);
  static std::vector<engine::Transform*> GetChilds(engine::Transform* transform);
  // The object's layer and, depth first, every descendant's.
  static void SetLayer(engine::Transform* transform, int layer);

  static float GetPosX(const engine::Transform* t) { return t->position().x; }
  static float GetPosY(const engine::Transform* t) { return t->position().y; }
  static float GetPosZ(const engine::Transform* t) { return t->position().z; }
  static float GetLocalPosX(const engine::Transform* t) { return t->localPosition().x; }
  static float GetLocalPosY(const engine::Transform* t) { return t->localPosition().y; }
  static float GetLocalPosZ(const engine::Transform* t) { return t->localPosition().z; }

  static void SetPosition(engine::Transform* t, engine::Vector3 p) { t->SetPosition(p); }
  static void SetPosition(engine::Transform* t, float x, float y, float z) { t->SetPosition({x, y, z}); }
  static void SetX(engine::Transform* t, float x);
  static void SetY(engine::Transform* t, float y);
  static void SetZ(engine::Transform* t, float z);
  static void SetLocalPosition(engine::Transform* t, engine::Vector3 p) { t->SetLocalPosition(p); }
  static void SetLocalPosition(engine::Transform* t, float x, float y, float z) { t->SetLocalPosition({x, y, z}); }
  static void SetLocalX(engine::Transform* t, float x);
  static void SetLocalY(engine::Transform* t, float y);
  static void SetLocalZ(engine::Transform* t, float z);
  static void AddLocalX(engine::Transform* t, float dx);
  static void AddLocalY(engine::Transform* t, float dy);
  static void AddLocalZ(engine::Transform* t, float dz);

  static float GetScaleX(const engine::Transform* t) { return t->localScale().x; }
  static float GetScaleY(const engine::Transform* t) { return t->localScale().y; }
  static float GetScaleZ(const engine::Transform* t) { return t->localScale().z; }
  static void SetScale(engine::Transform* t, float s) { t->SetLocalScale({s, s, s}); }
  static void SetScale(engine::Transform* t, engine::Vector3 s) { t->SetLocalScale(s); }
  static void SetScale(engine::Transform* t, float x, float y, float z) { t->SetLocalScale({x, y, z}); }
  static void SetScaleX(engine::Transform* t, float x);
  static void SetScaleY(engine::Transform* t, float y);
  static void SetScaleZ(engine::Transform* t, float z);

  static engine::Vector3 GetRotation(const engine::Transform* t) { return t->eulerAngles(); }
  // Local angles with a z above 180 given as z - 360.
  static engine::Vector3 GetLocalRotation(const engine::Transform* t);
  static float GetRotation2D(const engine::Transform* t) { return t->eulerAngles().z; }
  static float GetLocalRotation2D(const engine::Transform* t) { return t->localEulerAngles().z; }
  static void SetRotation(engine::Transform* t, engine::Vector3 angles) { t->SetEulerAngles(angles); }
  static void SetLocalRotation(engine::Transform* t, engine::Vector3 angles) { t->SetLocalEulerAngles(angles); }
  static void SetRotation2D(engine::Transform* t, float angle);
  static void SetLocalRotation2D(engine::Transform* t, float angle);
};
