/*
 * Checks the movement maths against values worked out by hand: jumps built from a peak, an end and
 * a duration, and Bezier curves with their velocity and binomial weights. The jump tests feed the
 * data from CalculateJumpData into GetPositionAtTime, so the two must agree on sign and origin. No
 * engine fixture is needed, since these are plain calculations.
 */
#include "game/framework/movement_extend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using engine::Vector3;

void ExpectNear(Vector3 got, Vector3 want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(MovementExtend, VerticalJumpRisesToItsHeightAndLands) {
  // Peak 2, end 0, duration 1: the top comes at 0.5 s, so the velocity is 2 * 2 / 0.5 = 8 and the
  // gravity -8 / 0.5 = -16. At 0.5 s that gives 4 - 2 = 2.
  JumpData jump = MovementExtend::CalculateJumpData(2, 0, 1);
  EXPECT_FLOAT_EQ(jump.gravity, -16);
  EXPECT_FLOAT_EQ(jump.initialVelocity, 8);
  EXPECT_FLOAT_EQ(JumpDataExtend::GetPositionAtTime(jump, 0.5f), 2);
  EXPECT_FLOAT_EQ(JumpDataExtend::GetPositionAtTime(jump, 1), 0);

  JumpData down = MovementExtend::CalculateJumpData(2, -1, 1.5f);
  EXPECT_NEAR(JumpDataExtend::GetPositionAtTime(down, 1.5f), -1, 1e-4);

  // An end at 2 lies above the peak of 1, so no such arc exists. The result is NaN in both fields,
  // which a caller has to test for.
  JumpData impossible = MovementExtend::CalculateJumpData(1, 2, 1);
  EXPECT_TRUE(std::isnan(impossible.gravity));
  EXPECT_TRUE(std::isnan(impossible.initialVelocity));
}

TEST(MovementExtend, ArcLandsOnItsEndAndPeaksAtTheOffset) {
  const Vector3 start{1, 0, 2};
  const Vector3 end{4, 1, 0};
  const Vector3 offset{5, 3, 0};
  const float t = 2;
  JumpData3D jump = MovementExtend::CalculateJumpData(start, end, offset, t);
  // Positions are relative to the start, so the arc ends at end - start = (3, 1, -2).
  ExpectNear(JumpDataExtend::GetPositionAtTime(jump, t), end - start);
  EXPECT_EQ(jump.gravity.z, 0) << "no offset: a straight line";
  // With no offset on z the axis moves evenly: -2 over 2 s is -1.
  EXPECT_FLOAT_EQ(jump.initialVelocity.z, -1);
  // x rises to the offset at the top of its arc.
  const float tTop = -jump.initialVelocity.x / jump.gravity.x;
  EXPECT_NEAR(JumpDataExtend::GetPositionAtTime(jump, tTop).x, 5, 1e-4);
}

TEST(MovementExtend, QuadraticVelocityClampsItsTime) {
  const Vector3 p0{0, 0, 0}, p1{1, 2, 0}, p2{3, 2, 1};
  // The velocity is 2(1-t)(p1-p0) + 2t(p2-p1). Time -1 is treated as 0, giving 2 * (1, 2, 0), and
  // 7 as 1, giving 2 * (2, 0, 1). Halfway it is (1, 2, 0) + (2, 0, 1).
  ExpectNear(MovementExtend::CalculateQuadraticVelocity(-1, p0, p1, p2), {2, 4, 0});
  ExpectNear(MovementExtend::CalculateQuadraticVelocity(0.5f, p0, p1, p2), {3, 2, 1});
  ExpectNear(MovementExtend::CalculateQuadraticVelocity(7, p0, p1, p2), {4, 0, 2});
}

TEST(MovementExtend, FactorialAndBinomials) {
  struct Case {
    int n;
    float factorial;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{4, 24}, Case{6, 720}}) {
    // Exact comparison is fine here, as whole numbers this small are represented exactly in a
    // float.
    EXPECT_EQ(MovementExtend::factorial(c.n), c.factorial) << c.n;
  }
  EXPECT_EQ(MovementExtend::nCi(4, 2), 6);
  EXPECT_EQ(MovementExtend::nCi(5, 0), 1);
  EXPECT_EQ(MovementExtend::nCi(5, 5), 1);
}

TEST(MovementExtend, BezierCurvesOfEveryDegree) {
  // No points give zero and a single point gives itself, whatever the time.
  EXPECT_EQ(MovementExtend::CalculateBezier(0.3f, std::vector<float>{}), 0);
  EXPECT_EQ(MovementExtend::CalculateBezier(0.3f, std::vector<float>{7}), 7);
  // Line, quadratic and cubic against their closed forms.
  for (float t : {0.0f, 0.25f, 0.6f, 1.0f}) {
    SCOPED_TRACE(t);
    const float u = 1 - t;
    EXPECT_NEAR(MovementExtend::CalculateBezier(t, std::vector<float>{2, 6}), 2 * u + 6 * t, 1e-5);
    EXPECT_NEAR(MovementExtend::CalculateBezier(t, std::vector<float>{1, 4, -2}), u * u * 1 + 2 * t * u * 4 + t * t * -2, 1e-5);
    // The first point is 0, so its term is left out of the expected sum.
    EXPECT_NEAR(MovementExtend::CalculateBezier(t, std::vector<float>{0, 1, 3, 2}),
                3 * t * u * u * 1 + 3 * t * t * u * 3 + t * t * t * 2, 1e-5);
    // The weights add up to one.
    EXPECT_NEAR(MovementExtend::CalculateBezier(t, std::vector<float>(6, 1)), 1, 1e-5);
  }
  const std::vector<Vector3> points{{0, 0, 0}, {1, 2, 0}, {2, 0, 4}};
  ExpectNear(MovementExtend::CalculateBezier(0, points), points.front());
  ExpectNear(MovementExtend::CalculateBezier(1, points), points.back());
  // The weights at 0.5 are 1/4, 1/2 and 1/4, so y is 2 / 2 = 1 and z is 4 / 4 = 1.
  ExpectNear(MovementExtend::CalculateBezier(0.5f, points), {1, 1, 1});
  ExpectNear(MovementExtend::CalculateBezier(0.5f, std::vector<Vector3>{}), {0, 0, 0});
}

}  // namespace
