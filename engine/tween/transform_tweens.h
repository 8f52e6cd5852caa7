#pragma once
// Tweens of a Transform: world and local moves (whole or one axis), scale, Euler rotation and a
// position shake. Each targets the transform, so Tween::Kill(transform) reaches it.

#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace engine {

enum class RotateMode { Fast, FastBeyond360 };

Tween DOMove(Transform* t, Vector3 to, float duration);
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOMoveZ(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, Vector3 to, float duration);
Tween DOLocalMoveX(Transform* t, float to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);
Tween DOScale(Transform* t, float to, float duration);
Tween DOScale(Transform* t, Vector3 to, float duration);
// Fast turns each axis the short way; FastBeyond360 goes to the angles as given (-360 is a full turn).
Tween DORotate(Transform* t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 to, float duration, RotateMode mode = RotateMode::Fast);
Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                      bool snapping = false, bool fadeOut = true);

}  // namespace engine
