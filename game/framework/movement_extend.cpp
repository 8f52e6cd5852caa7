/*
 * Works constant-acceleration motion backwards: from a wanted shape and flight time it derives
 * gravity and start velocity, which the position functions turn into a displacement at a given
 * moment. Those positions are relative to the start, so the caller adds the start point.
 */
#include "game/framework/movement_extend.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {

struct Axis {
  float gravity;
  float initialVelocity;
};

// Treats one axis as a throw that turns around at offset from the start. From 0 back to 0 with
// offset 1 and t 2, t1 is 1, gravity -2 and the velocity 2: position 1 after one second, 0 after
// two.
Axis ArcAxis(float start, float end, float offset, float t) {
  if (offset == 0) return {0, (end - start) / t};
  const float s = offset >= 0 ? 1.0f : -1.0f;
  const float t1 = t / (std::sqrt(std::fabs((end - start - offset) / offset)) + 1);
  const float gravity = std::fabs(offset) * (s * -2) / (t1 * t1);
  return {gravity, s * std::sqrt(std::fabs(-2 * offset * gravity))};
}

template <class T>
T Bezier(float t, std::span<const T> points, T zero) {
  const int k = static_cast<int>(points.size());
  if (k == 0) return zero;
  const int degree = k - 1;
  T sum = zero;
  for (int i = 0; i < k; ++i) {
    // pow(0, 0) is 1, so t = 0 gives the first point and t = 1 the last; three points at 0.5 weigh
    // 0.25, 0.5 and 0.25.
    const float w = MovementExtend::nCi(degree, i) * std::pow(t, static_cast<float>(i)) * std::pow(1 - t, static_cast<float>(degree - i));
    sum = sum + points[i] * w;
  }
  return sum;
}

}  // namespace

JumpData MovementExtend::CalculateJumpData(float h, float p, float t) {
  // The fall of h - p takes sqrt((h - p) / h) times as long as the rise. With h 4, p 3 and t 3,
  // tUp is 2, gravity -2 and the velocity 4.
  const float tUp = t / (std::sqrt((h - p) / h) + 1);
  const float gravity = -2 * h / (tUp * tUp);
  return JumpData(gravity, std::sqrt(-2 * h * gravity));
}

JumpData3D MovementExtend::CalculateJumpData(Vector3 start, Vector3 end, Vector3 offset, float t) {
  const Axis x = ArcAxis(start.x, end.x, offset.x, t);
  const Axis z = ArcAxis(start.z, end.z, offset.z, t);
  const float gy = (start.y + offset.y) * -2 / (t * t);
  // Solved from gy so that the arc is at end.y after t, whatever gy is.
  const float uy = ((end.y - start.y) + gy * t * t * -0.5f) / t;
  return JumpData3D({x.gravity, gy, z.gravity}, {x.initialVelocity, uy, z.initialVelocity});
}

Vector3 MovementExtend::CalculateQuadraticVelocity(float t, Vector3 p0, Vector3 p1, Vector3 p2) {
  t = std::clamp(t, 0.0f, 1.0f);
  return (p1 - p0) * (2 * (1 - t)) + (p2 - p1) * (2 * t);
}

float MovementExtend::factorial(int n) {
  float result = 1;
  for (int i = 2; i <= n; ++i) result *= static_cast<float>(i);
  return result;
}

float MovementExtend::nCi(int n, int i) { return factorial(n) / (factorial(i) * factorial(n - i)); }

float MovementExtend::CalculateBezier(float t, std::span<const float> points) { return Bezier<float>(t, points, 0.0f); }

Vector3 MovementExtend::CalculateBezier(float t, std::span<const Vector3> points) { return Bezier<Vector3>(t, points, Vector3{}); }

float JumpDataExtend::GetPositionAtTime(const JumpData& jump, float t) {
  return ((jump.initialVelocity + jump.gravity * t) + jump.initialVelocity) * t * 0.5f;
}

Vector3 JumpDataExtend::GetPositionAtTime(const JumpData3D& jump, float t) {
  const Vector3& u = jump.initialVelocity;
  const Vector3& g = jump.gravity;
  return {((u.x + g.x * t) + u.x) * t * 0.5f, ((u.y + g.y * t) + u.y) * t * 0.5f, ((u.z + g.z * t) + u.z) * t * 0.5f};
}
