#pragma once
// Motion maths: jump arcs (initial velocity and gravity for a given rise and flight time), the
// position along an arc after a time, quadratic-curve velocity and Bezier curves of any degree.

#include <span>

#include "engine/core/math.h"

struct JumpData {
  float gravity = 0;
  float initialVelocity = 0;
  JumpData() = default;
  JumpData(float g, float u) : gravity(g), initialVelocity(u) {}
};

struct JumpData3D {
  engine::Vector3 gravity;
  engine::Vector3 initialVelocity;
  JumpData3D() = default;
  JumpData3D(engine::Vector3 g, engine::Vector3 u) : gravity(g), initialVelocity(u) {}
};

class MovementExtend {
 public:
  MovementExtend() = default;

  // A vertical jump that rises h above its start and lands at p (relative to the start) after t
  // seconds; p above h has no such jump (not-a-number values).
  static JumpData CalculateJumpData(float h, float p, float t);
  // An arc from start to end in t seconds, shaped by offset.
  static JumpData3D CalculateJumpData(engine::Vector3 start, engine::Vector3 end, engine::Vector3 offset, float t);
  // Velocity on the quadratic curve p0, p1, p2 at t (clamped to [0, 1]).
  static engine::Vector3 CalculateQuadraticVelocity(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2);
  // n! (1 for n <= 1).
  static float factorial(int n);
  // The binomial coefficient n over i.
  static float nCi(int n, int i);
  // The Bezier curve through the control points at t: the sum of C(k-1, i) t^i (1-t)^(k-1-i) p[i]
  // for k points; 0 for none.
  static float CalculateBezier(float t, std::span<const float> points);
  static engine::Vector3 CalculateBezier(float t, std::span<const engine::Vector3> points);
};

class JumpDataExtend {
 public:
  // Displacement from the start after t seconds: u·t + g·t²/2 per component.
  static float GetPositionAtTime(const JumpData& jump, float t);
  static engine::Vector3 GetPositionAtTime(const JumpData3D& jump, float t);
};
