/*
 * Checks the tween shortcuts for Transform by stepping the engine and reading the pose back. A
 * table runs the move, scale and rotate calls through one procedure, sampling halfway and at the
 * end. The shake has no predictable path, so it is judged by its limits instead: its size, its
 * fading and its return to the starting position.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class TransformTweens : public testing::EngineTest {};

// Compares by axis with a small tolerance, since stepped float arithmetic seldom lands on exact
// values.
void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3);
  EXPECT_NEAR(got.y, want.y, 1e-3);
  EXPECT_NEAR(got.z, want.z, 1e-3);
}

TEST_F(TransformTweens, EachTargetMovesHalfwayAndArrives) {
  struct Case {
    const char* name;
    // Creates the tween and may first change the starting pose, as the short way rotation does.
    std::function<Tween(Transform*)> start;
    // Picks the property to compare, so world and local moves can share the same loop.
    std::function<Vector3(Transform*)> read;
    Vector3 half;
    Vector3 end;
  };
  // World position includes the parent's offset: local (1, 2, 3) reads as (11, 2, 3), so a move to
  // (20, 4, 3) is at (15.5, 3, 3) halfway.
  auto pos = [](Transform* t) { return t->position(); };
  auto local = [](Transform* t) { return t->localPosition(); };
  auto scale = [](Transform* t) { return t->localScale(); };
  auto angles = [](Transform* t) { return t->localEulerAngles(); };
  // Every object starts at local (1, 2, 3) under a parent at (10, 0, 0), scale 1, no rotation.
  const Case cases[] = {
      {"move", [](Transform* t) { return DOMove(t, {20, 4, 3}, 1); }, pos, {15.5f, 3, 3}, {20, 4, 3}},
      {"move x", [](Transform* t) { return DOMoveX(t, 13, 1); }, pos, {12, 2, 3}, {13, 2, 3}},
      {"move y", [](Transform* t) { return DOMoveY(t, 0, 1); }, pos, {11, 1, 3}, {11, 0, 3}},
      {"move z", [](Transform* t) { return DOMoveZ(t, 5, 1); }, pos, {11, 2, 4}, {11, 2, 5}},
      {"local move", [](Transform* t) { return DOLocalMove(t, {3, 2, 1}, 1); }, local, {2, 2, 2}, {3, 2, 1}},
      {"local x", [](Transform* t) { return DOLocalMoveX(t, -1, 1); }, local, {0, 2, 3}, {-1, 2, 3}},
      {"local y", [](Transform* t) { return DOLocalMoveY(t, 4, 1); }, local, {1, 3, 3}, {1, 4, 3}},
      {"local z", [](Transform* t) { return DOLocalMoveZ(t, 0, 1); }, local, {1, 2, 1.5f}, {1, 2, 0}},
      {"uniform scale", [](Transform* t) { return DOScale(t, 2.0f, 1); }, scale, {1.5f, 1.5f, 1.5f}, {2, 2, 2}},
      {"vector scale", [](Transform* t) { return DOScale(t, Vector3{3, 1, 0}, 1); }, scale, {2, 1, 0.5f}, {3, 1, 0}},
      {"rotate the short way", [](Transform* t) {
         // From 350 to 10 the short way is 20 degrees forward. The angle is expected to run on to
         // 370 and not wrap to 10.
         t->SetLocalEulerAngles({0, 0, 350});
         return DOLocalRotate(t, {0, 0, 10}, 1);
       }, angles, {0, 0, 360}, {0, 0, 370}},
      {"rotate beyond 360", [](Transform* t) { return DOLocalRotate(t, {0, 0, -360}, 1, RotateMode::FastBeyond360); },
       angles, {0, 0, -180}, {0, 0, -360}},
      {"incremental turns", [](Transform* t) {
         // Two loops of half a second each add their turn to the previous one, giving -360 at the
         // first sample and -720 at the second.
         return DOLocalRotate(t, {0, 0, -360}, 0.5f, RotateMode::FastBeyond360).SetLoops(2, LoopType::Incremental);
       }, angles, {0, 0, -360}, {0, 0, -720}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts the case with a clean engine, so objects and tweens of the previous row cannot
    // interfere.
    Engine::Reset();
    auto* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({10, 0, 0});
    auto* t = GameObject::Create("t", parent)->transform();
    t->SetLocalPosition({1, 2, 3});
    // Linear easing is set before the first step, because the table's halfway values are plain
    // midpoints.
    Tween tween = c.start(t).SetEase(Ease::Linear);
    Engine::Advance(0.5f, 0.125f);
    ExpectNear(c.read(t), c.half);
    Engine::Advance(0.5f, 0.125f);
    ExpectNear(c.read(t), c.end);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST_F(TransformTweens, ShakeStaysWithinStrengthFadesOutAndReturns) {
  auto* t = GameObject::Create("camera")->transform();
  const Vector3 home{5, 5, -10};
  t->SetPosition(home);
  const float strength = 2;
  DOShakePosition(t, 1, strength, 10, 90, false, true).SetEase(Ease::Linear);
  float early = 0, late = 0;
  for (int frame = 1; frame <= 60; ++frame) {
    Engine::Step(1.0f / 60);
    Vector3 off = t->position() - home;
    // An exact comparison is fine here, as the shake must leave z untouched.
    EXPECT_EQ(off.z, 0);
    float size = Vector2(off).magnitude();
    EXPECT_LE(size, strength + 1e-4);
    // Samples the first and last third of the 60 frames, leaving the middle out so that the two
    // peaks are clearly apart.
    if (frame <= 20) early = std::max(early, size);
    if (frame > 40) late = std::max(late, size);
  }
  // With strength 2 the early peak must exceed 1.2 and the late one stay below 0.9, which shows
  // fading without fixing the random path.
  EXPECT_GT(early, strength * 0.6f);
  EXPECT_LT(late, strength * 0.45f);
  ExpectNear(t->position(), home);

  // This shake must land on whole coordinates. Home is whole too, so rounding does not shift the
  // point it returns to.
  DOShakePosition(t, 0.5f, 3, 20, 180, true);
  for (int frame = 0; frame < 20; ++frame) {
    Engine::Step(1.0f / 60);
    EXPECT_EQ(t->position().x, std::round(t->position().x));
    EXPECT_EQ(t->position().y, std::round(t->position().y));
  }
  // Twenty frames are a third of a second out of half a second, so the shake is still running.
  // Killing by target with completion must bring the transform home at once.
  Tween::Kill(t, true);
  ExpectNear(t->position(), home);
}

}  // namespace
}  // namespace engine
