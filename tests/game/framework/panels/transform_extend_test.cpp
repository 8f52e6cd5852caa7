/*
 * Checks the transform helpers: tweens that rotate, jump, scale and move, calls that hand children
 * back to the object pool, single-axis setters, and a shape that lays out other transforms. The
 * tween tests start a helper, advance engine time in small steps, then read the transform and a
 * counter raised by the completion callback. The remaining tests look at the result straight after
 * the call.
 */
#include "game/framework/transform_extend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "game/framework/object_pool.h"
#include "game/framework/shape_transform.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::Engine;
using engine::Transform;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

class TransformExtendTest : public engine::testing::EngineTest {
 protected:
  Transform* Make(const char* name, Transform* parent = nullptr) { return engine::GameObject::Create(name, parent)->transform(); }
};

TEST_F(TransformExtendTest, RotateTurnsFurtherEveryLoop) {
  Transform* t = Make("wheel");
  t->SetLocalPosition({1, 5, 0});
  t->SetLocalEulerAngles({0, 0, 45});
  int done = 0;
  // One loop lasts 0.5 s and turns -360 degrees, and each loop continues from the last, so three
  // loops end at -1080 after 1.5 s. The starting angle of 45 is dropped, since a quarter second in
  // the angle is exactly -180.
  TransformExtend::DoRotate(t, 0.5f, 3, [&] { ++done; }, true);
  // Starting the rotation also puts local y back to 0 at once and leaves x alone.
  EXPECT_EQ(t->localPosition(), Vector3(1, 0, 0));
  Engine::Advance(0.25f, kFrame / 2);
  EXPECT_NEAR(t->localEulerAngles().z, -180, 1e-2);
  Engine::Advance(0.5f, kFrame / 2);
  EXPECT_NEAR(t->localEulerAngles().z, -540, 1e-2);
  EXPECT_EQ(done, 0);
  // This completes 0.25 + 0.5 + 0.75 = 1.5 s, the point where the callback is due, once for the
  // whole run and not per loop.
  Engine::Advance(0.75f, kFrame / 2);
  EXPECT_NEAR(t->localEulerAngles().z, -1080, 1e-2);
  EXPECT_EQ(done, 1);
}

TEST_F(TransformExtendTest, JumpGoesUpAndBackEachLoop) {
  Transform* t = Make("ball");
  t->SetLocalPosition({2, 0, 0});
  int done = 0;
  // Each of the 4 loops takes 0.5 s and goes one way, up to 3 or back to 0, so an even count ends
  // on the ground.
  TransformExtend::DoJump(t, 0.5f, 4, 3, [&] { ++done; }, false);
  std::vector<float> ends;
  for (int cycle = 0; cycle < 4; ++cycle) {
    // Steps of 0.125 s add up to 0.5 s without rounding error, so each sample falls on the end of
    // a loop and can be compared exactly.
    Engine::Advance(0.5f, 0.125f);
    ends.push_back(t->localPosition().y);
  }
  EXPECT_EQ(ends, (std::vector<float>{3, 0, 3, 0}));
  EXPECT_EQ(t->localPosition().x, 2);
  EXPECT_EQ(done, 1);
}

TEST_F(TransformExtendTest, ScaleWithoutReverseLeavesOtherTweensAndSkipsTheDelay) {
  Transform* t = Make("button");
  // A second tween on the same transform shows whether DoScale kills what is already running.
  engine::DOLocalMoveX(t, 10, 1).SetEase(engine::Ease::Linear);
  // With the last argument false the 5 s delay has no effect: the scale is already 2 after half a
  // second. The linear move has covered half of 10 by then.
  TransformExtend::DoScale(t, 1, 2, 1, 5, false);
  Engine::Advance(0.5f, 0.125f);
  EXPECT_FLOAT_EQ(t->localScale().x, 2) << "0.35 s, no delay";
  EXPECT_FLOAT_EQ(t->localPosition().x, 5) << "the move goes on";

  // With true the transform's other tweens are killed first, so x stays at 5 although the move had
  // half a second left.
  TransformExtend::DoScale(t, 0.5f, 3, 1, 0.25f, true);
  Engine::Advance(2, 0.125f);
  EXPECT_FLOAT_EQ(t->localScale().x, 0.5f) << "back to scaleFrom";
  EXPECT_FLOAT_EQ(t->localPosition().x, 5) << "the move was killed";
}

TEST_F(TransformExtendTest, MoveZBackAndForthThenDone) {
  Transform* t = Make("card");
  int done = 0;
  float peak = 0;
  TransformExtend::DoMoveZ(t, 0, -2, 1, 0, true, [&] { ++done; });
  for (int i = 0; i < 90; ++i) {
    Engine::Step(kFrame);
    // The target lies on the negative side, so the furthest point is the minimum. The 90 steps
    // cover 1.5 s, enough to get there and back.
    peak = std::min(peak, t->localPosition().z);
  }
  EXPECT_FLOAT_EQ(peak, -2);
  EXPECT_FLOAT_EQ(t->localPosition().z, 0);
  EXPECT_EQ(done, 1);
}

TEST_F(TransformExtendTest, MissingTransformLogsForTheThreeTweens) {
  engine::LogCapture log;
  TransformExtend::DoScale(nullptr, 1, 2, 1, 0, true);
  TransformExtend::DoMoveZ(nullptr, 0, 1, 1, 0, true, {});
  TransformExtend::DoRotateZ(nullptr, 90, 1, 0, {});
  // A null transform is ignored silently by DoRotate and DoJump, which is why five calls leave
  // three errors. None of them may start a tween.
  TransformExtend::DoRotate(nullptr, 1, 1, {}, true);
  TransformExtend::DoJump(nullptr, 1, 1, 1, {}, true);
  for (const char* prefix : {"[TransformExtend] DoScale: ", "[TransformExtend] DoMoveZ: ", "[TransformExtend] DoRotateZ: "}) {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, prefix)) << prefix;
  }
  EXPECT_EQ(log.Count(" NULL"), 3u);
  EXPECT_EQ(engine::Tween::ActiveCount(), 0);
}

TEST_F(TransformExtendTest, ClearChildReturnsEveryChildToThePool) {
  engine::GameObject* templateObject = engine::GameObject::Create("cell");
  ObjectPool::CreatePool(templateObject, 0);
  Transform* list = Make("list");
  for (int i = 0; i < 3; ++i) ObjectPool::Spawn(templateObject, list);
  ASSERT_EQ(list->childCount(), 3);
  // Recycled copies leave the list, so its child count shrinks during the call. A walk that
  // ignored this would skip children and leave the count above 0.
  EXPECT_EQ(TransformExtend::ClearChild(list), list);
  EXPECT_EQ(list->childCount(), 0);
  EXPECT_EQ(ObjectPool::CountPooled(templateObject), 3);

  // These two come out of the three idle copies, so returning them restores 3 and creates no new
  // ones.
  for (int i = 0; i < 2; ++i) ObjectPool::Spawn(templateObject, list);
  TransformExtend::RecycleChild(list);
  EXPECT_EQ(list->childCount(), 0);
  EXPECT_EQ(ObjectPool::CountPooled(templateObject), 3);
}

TEST_F(TransformExtendTest, LayerReachesEveryDescendant) {
  Transform* a = Make("a");
  Transform* b = Make("b", a);
  Transform* c = Make("c", b);
  TransformExtend::SetLayer(a, 5);
  for (Transform* t : {a, b, c}) EXPECT_EQ(t->gameObject()->layer(), 5);
  // GetChilds stops at direct children, so c is not listed, whereas SetLayer goes down the whole
  // tree.
  EXPECT_EQ(TransformExtend::GetChilds(a), (std::vector<Transform*>{b}));
}

TEST_F(TransformExtendTest, OneAxisSettersKeepTheOtherAxes) {
  Transform* parent = Make("parent");
  parent->SetPosition({10, 0, 0});
  Transform* t = Make("t", parent);
  t->SetLocalPosition({1, 2, 3});
  // SetX works in world space: under a parent at x = 10, a world x of 20 is a local x of 10.
  TransformExtend::SetX(t, 20);
  EXPECT_EQ(t->position(), Vector3(20, 2, 3));
  EXPECT_EQ(t->localPosition(), Vector3(10, 2, 3));
  TransformExtend::AddLocalY(t, 0.5f);
  EXPECT_EQ(t->localPosition(), Vector3(10, 2.5f, 3));
  t->SetLocalEulerAngles({10, 20, 270});
  // Angles are read back with a sign, so 270 becomes -90, while 10 and 20 stay as they are.
  EXPECT_EQ(TransformExtend::GetLocalRotation(t), Vector3(10, 20, -90));
  TransformExtend::SetLocalRotation2D(t, 30);
  EXPECT_EQ(t->localEulerAngles(), Vector3(10, 20, 30));
}

TEST_F(TransformExtendTest, ShapeCopiesAnchorsOntoTheFirstEntries) {
  auto* shape = engine::GameObject::Create("shape")->AddComponent<ShapeTransform>();
  for (float x : {1.0f, 2.0f, 3.0f}) {
    Transform* anchor = Make("anchor");
    anchor->SetLocalPosition({x, x, 0});
    shape->posList.emplace_back(anchor);
  }
  EXPECT_EQ(shape->totalPos(), 3);
  Transform* first = Make("first");
  Transform* second = Make("second");
  second->SetLocalPosition({9, 9, 9});
  // Anchors and targets pair up by index. The first target takes (1, 1, 0), the null entry is
  // skipped, and the third anchor has no target.
  std::vector<Transform*> targets{first, nullptr};
  EXPECT_EQ(shape->SetChildPos(&targets), shape);
  EXPECT_EQ(first->localPosition(), Vector3(1, 1, 0));
  EXPECT_EQ(second->localPosition(), Vector3(9, 9, 9));
  // A null list is accepted and the shape still returns itself, so calls can be chained.
  EXPECT_EQ(shape->SetChildPos(nullptr), shape);
}

}  // namespace
