/*
 * Builds tweens on a transform and edits single components of its vectors. Most tween helpers
 * first kill what already runs on the transform, so that two tweens do not write the same
 * property, and then start a new one whose completion either starts the return leg or calls the
 * caller's callback. The child helpers hand children back to the object pool, and the one-axis
 * setters share one read, change and write-back template.
 */
#include "game/framework/transform_extend.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "game/framework/object_pool.h"

using engine::Ease;
using engine::Handle;
using engine::Transform;
using engine::Tween;
using engine::Vector3;

namespace {

// Clears just the local y and the local z angle, the two values that the jump and turn loops
// animate; the other components keep their values.
void ResetLocal(Transform* t) {
  Vector3 p = t->localPosition();
  p.y = 0;
  t->SetLocalPosition(p);
  Vector3 e = t->localEulerAngles();
  e.z = 0;
  t->SetLocalEulerAngles(e);
}

}  // namespace

void TransformExtend::DoScale(Transform* transform, float scaleFrom, float scaleTo, float time, float delay, bool autoReverse) {
  if (!transform) {
    engine::Debug::LogError("[TransformExtend] DoScale: transform NULL");
    return;
  }
  if (!autoReverse) {
    engine::DOScale(transform, scaleTo, time * 0.35f).SetEase(Ease::InCubic);
    return;
  }
  // The return leg below ends at scaleFrom, so an earlier tween must not go on changing the scale
  // meanwhile.
  Tween::Kill(transform);
  Handle<Transform> target(transform);
  // The two legs share the time 35 to 65: with time 2 the scale takes 0.7 s to reach scaleTo and
  // 1.3 s to come back. The delay is waited once, before the first leg.
  engine::DOScale(transform, scaleTo, time * 0.35f).SetEase(Ease::InCubic).SetDelay(delay).OnComplete([target, scaleFrom, time] {
    engine::DOScale(target.get(), scaleFrom, time * 0.65f).SetEase(Ease::OutCubic);
  });
}

void TransformExtend::DoMoveZ(Transform* transform, float from, float to, float time, float delay, bool autoReverse,
                              TweenCallback onDone) {
  if (!transform) {
    engine::Debug::LogError("[TransformExtend] DoMoveZ: transform NULL");
    return;
  }
  // The move starts from the current local z; `from` is not applied here and serves only as the
  // end of the return leg.
  Tween::Kill(transform);
  if (!autoReverse) {
    engine::DOLocalMoveZ(transform, to, time).SetEase(Ease::OutCubic).SetDelay(delay).OnComplete(std::move(onDone));
    return;
  }
  Handle<Transform> target(transform);
  // With time 1 the way out takes 0.7 s and the way back 0.3 s. onDone is handed to the second
  // leg, so it runs after the return and not at the far point.
  engine::DOLocalMoveZ(transform, to, time * 0.7f).SetEase(Ease::InCubic).SetDelay(delay).OnComplete([target, from, time, onDone] {
    engine::DOLocalMoveZ(target.get(), from, time * 0.3f).SetEase(Ease::OutCubic).OnComplete(onDone);
  });
}

void TransformExtend::DoRotateZ(Transform* transform, float to, float time, float delay, TweenCallback onDone) {
  if (!transform) {
    engine::Debug::LogError("[TransformExtend] DoRotateZ: transform NULL");
    return;
  }
  Tween::Kill(transform);
  // Uses 70% of the given time: time 1 and delay 0.5 bring onDone after about 1.2 s. The target
  // angles have x and y at 0, so a tilt on those axes is turned away too.
  engine::DORotate(transform, {0, 0, to}, time * 0.7f).SetEase(Ease::InOutCubic).SetDelay(delay).OnComplete(std::move(onDone));
}

// Kills nothing first, so a tween already running on the transform goes on beside the shake.
void TransformExtend::DoShakeScreen(Transform* transform, float time, float strength, float delay, TweenCallback onDone) {
  engine::DOShakePosition(transform, time, strength, 10, 90, false, true).SetDelay(delay).OnComplete(std::move(onDone));
}

void TransformExtend::DoRotate(Transform* transform, float time, int loop, TweenCallback onDone, bool resetLocal) {
  if (!transform) return;
  Tween::Kill(transform);
  // The reset has to follow the kill; a tween still running could overwrite the cleared values.
  if (resetLocal) ResetLocal(transform);
  engine::DOLocalRotate(transform, {0, 0, -360}, time, engine::RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(loop, engine::LoopType::Incremental)
      .OnComplete(std::move(onDone));
}

void TransformExtend::DoJump(Transform* transform, float time, int loop, float detalY, TweenCallback onDone, bool resetLocal) {
  if (!transform) return;
  Tween::Kill(transform);
  if (resetLocal) ResetLocal(transform);
  // detalY is a target height and not an offset: from a local y of 3, a detalY of 5 moves by 2, or
  // by 5 when resetLocal has put y at 0 first.
  engine::DOLocalMoveY(transform, detalY, time).SetLoops(loop, engine::LoopType::Yoyo).OnComplete(std::move(onDone));
}

Transform* TransformExtend::ClearChild(Transform* transform) {
  if (!transform) return transform;
  // The loop walks its own copy of the list, because recycling an object may take it out of this
  // parent's children.
  const std::vector<Transform*> children = transform->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) ObjectPoolExtensions::Recycle((*it)->gameObject());
  return transform;
}

Transform* TransformExtend::RecycleChild(Transform* transform) {
  if (!transform) return transform;
  const std::vector<Transform*> children = transform->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) ObjectPool::Recycle(*it);
  return transform;
}

std::vector<Transform*> TransformExtend::GetChilds(Transform* transform) {
  return transform ? transform->children() : std::vector<Transform*>{};
}

void TransformExtend::SetLayer(Transform* transform, int layer) {
  if (!transform) return;
  transform->gameObject()->SetLayer(layer);
  for (Transform* child : transform->children()) SetLayer(child, layer);
}

namespace {

// Replaces one component of a vector property of the transform.
template <float Vector3::*Axis>
void SetAxis(Transform* t, Vector3 (Transform::*get)() const, void (Transform::*set)(Vector3), float value) {
  // The getter and the setter must address the same property and space, since the two untouched
  // components are written back as they were read.
  Vector3 v = (t->*get)();
  v.*Axis = value;
  (t->*set)(v);
}

}  // namespace

void TransformExtend::SetX(Transform* t, float x) { SetAxis<&Vector3::x>(t, &Transform::position, &Transform::SetPosition, x); }
void TransformExtend::SetY(Transform* t, float y) { SetAxis<&Vector3::y>(t, &Transform::position, &Transform::SetPosition, y); }
void TransformExtend::SetZ(Transform* t, float z) { SetAxis<&Vector3::z>(t, &Transform::position, &Transform::SetPosition, z); }
void TransformExtend::SetLocalX(Transform* t, float x) {
  SetAxis<&Vector3::x>(t, &Transform::localPosition, &Transform::SetLocalPosition, x);
}
void TransformExtend::SetLocalY(Transform* t, float y) {
  SetAxis<&Vector3::y>(t, &Transform::localPosition, &Transform::SetLocalPosition, y);
}
void TransformExtend::SetLocalZ(Transform* t, float z) {
  SetAxis<&Vector3::z>(t, &Transform::localPosition, &Transform::SetLocalPosition, z);
}
// The three Add helpers read the current value and store the sum through the matching setter, so
// repeated calls accumulate.
void TransformExtend::AddLocalX(Transform* t, float dx) { SetLocalX(t, t->localPosition().x + dx); }
void TransformExtend::AddLocalY(Transform* t, float dy) { SetLocalY(t, t->localPosition().y + dy); }
void TransformExtend::AddLocalZ(Transform* t, float dz) { SetLocalZ(t, t->localPosition().z + dz); }

void TransformExtend::SetScaleX(Transform* t, float x) { SetAxis<&Vector3::x>(t, &Transform::localScale, &Transform::SetLocalScale, x); }
void TransformExtend::SetScaleY(Transform* t, float y) { SetAxis<&Vector3::y>(t, &Transform::localScale, &Transform::SetLocalScale, y); }
void TransformExtend::SetScaleZ(Transform* t, float z) { SetAxis<&Vector3::z>(t, &Transform::localScale, &Transform::SetLocalScale, z); }

Vector3 TransformExtend::GetLocalRotation(const Transform* t) {
  Vector3 e = t->localEulerAngles();
  // Brings z from 0..360 to -180..180 so that small clockwise turns read as small negative
  // numbers: 350 becomes -10, while 180 stays 180. x and y are left as they are.
  if (e.z > 180) e.z -= 360;
  return e;
}

void TransformExtend::SetRotation2D(Transform* t, float angle) {
  SetAxis<&Vector3::z>(t, &Transform::eulerAngles, &Transform::SetEulerAngles, angle);
}
void TransformExtend::SetLocalRotation2D(Transform* t, float angle) {
  SetAxis<&Vector3::z>(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, angle);
}
