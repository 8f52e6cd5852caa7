/*
 * Builds each tween from a getter and a setter on the Transform; the pair chosen decides between
 * world and local space. The starting value is read when the tween starts, not when it is made
 * here, so a move inside a sequence begins where the earlier ones left the transform.
 */
#include "engine/tween/transform_tweens.h"

namespace engine {
namespace {

Vector3 WorldPosition(Transform& t) { return t.position(); }
void SetWorldPosition(Transform& t, Vector3 p) { t.SetPosition(p); }
Vector3 LocalPosition(Transform& t) { return t.localPosition(); }
void SetLocalPosition(Transform& t, Vector3 p) { t.SetLocalPosition(p); }

// Get and Put are template arguments, so the lambdas need no capture. The setter reads the whole
// vector again at each step and changes one component, which lets DOMoveX and DOMoveY run together
// on one transform; a stored vector would undo the other axis's progress.
template <float Vector3::*Axis, Vector3 (*Get)(Transform&), void (*Put)(Transform&, Vector3)>
Tween MoveAxis(Transform* t, float to, float duration) {
  return Tween::To(
      t, [](Transform& x) { return Get(x).*Axis; },
      [](Transform& x, float v) {
        Vector3 p = Get(x);
        p.*Axis = v;
        Put(x, p);
      },
      to, duration);
}

}  // namespace

Tween DOMove(Transform* t, Vector3 to, float duration) { return Tween::To(t, WorldPosition, SetWorldPosition, to, duration); }
Tween DOMoveX(Transform* t, float to, float duration) { return MoveAxis<&Vector3::x, WorldPosition, SetWorldPosition>(t, to, duration); }
Tween DOMoveY(Transform* t, float to, float duration) { return MoveAxis<&Vector3::y, WorldPosition, SetWorldPosition>(t, to, duration); }
Tween DOMoveZ(Transform* t, float to, float duration) { return MoveAxis<&Vector3::z, WorldPosition, SetWorldPosition>(t, to, duration); }

Tween DOLocalMove(Transform* t, Vector3 to, float duration) { return Tween::To(t, LocalPosition, SetLocalPosition, to, duration); }
Tween DOLocalMoveX(Transform* t, float to, float duration) { return MoveAxis<&Vector3::x, LocalPosition, SetLocalPosition>(t, to, duration); }
Tween DOLocalMoveY(Transform* t, float to, float duration) { return MoveAxis<&Vector3::y, LocalPosition, SetLocalPosition>(t, to, duration); }
Tween DOLocalMoveZ(Transform* t, float to, float duration) { return MoveAxis<&Vector3::z, LocalPosition, SetLocalPosition>(t, to, duration); }

Tween DOScale(Transform* t, float to, float duration) { return DOScale(t, Vector3{to, to, to}, duration); }
Tween DOScale(Transform* t, Vector3 to, float duration) {
  return Tween::To(t, [](Transform& x) { return x.localScale(); }, [](Transform& x, Vector3 s) { x.SetLocalScale(s); }, to, duration);
}

// Each Euler angle is tweened separately. From 350 to 10, Fast turns that axis by +20, while
// FastBeyond360 goes back by 340.
Tween DORotate(Transform* t, Vector3 to, float duration, RotateMode mode) {
  return Tween::ToAngles(
      t, [](Transform& x) { return x.eulerAngles(); }, [](Transform& x, Vector3 e) { x.SetEulerAngles(e); }, to, duration,
      mode == RotateMode::FastBeyond360);
}
Tween DOLocalRotate(Transform* t, Vector3 to, float duration, RotateMode mode) {
  return Tween::ToAngles(
      t, [](Transform& x) { return x.localEulerAngles(); }, [](Transform& x, Vector3 e) { x.SetLocalEulerAngles(e); }, to,
      duration, mode == RotateMode::FastBeyond360);
}

// Offsets are added to the world position read at the start, so a shake and a DOMove on one
// transform overwrite each other.
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
  return Tween::Shake(t, WorldPosition, SetWorldPosition, duration, strength, vibrato, randomness, snapping, fadeOut);
}

}  // namespace engine
