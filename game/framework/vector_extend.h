/*
 * Multiplies matching axes into a new vector, leaving the arguments unchanged: (1, 2, 3) and (4,
 * 5, 6) give (4, 10, 18).
 */
#pragma once
// Component-wise products of vectors.

#include "engine/core/math.h"

class VectorExtend {
 public:
  static engine::Vector3 Multi(engine::Vector3 a, engine::Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static engine::Vector3 Multi(engine::Vector3 a, float x, float y, float z) { return {a.x * x, a.y * y, a.z * z}; }
  static engine::Vector2 Multi(engine::Vector2 a, engine::Vector2 b) { return {a.x * b.x, a.y * b.y}; }
};
