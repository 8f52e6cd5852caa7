/*
 * Creates tweens, moves the engine forward in fixed frame steps and compares the tweened value,
 * the callbacks and the handle state with numbers worked out by hand. The fixture owns one float
 * that its tweens read and write through captured lambdas, so a test can also change it between
 * frames. The ease and loop tables reset both the engine and that float before each case, because
 * a tween left running would go on writing to it. The later tests end tweens early, through
 * handles, ids, destroyed targets and exceptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

class TweenTest : public testing::EngineTest {
 protected:
  float value = 0;
  // The start value is not passed in: the tween reads it through the getter when it starts. Tests
  // therefore set the field first, or change it during a delay.
  Tween Float(float to, float duration) {
    return Tween::To([this] { return value; }, [this](float v) { value = v; }, to, duration);
  }
};

TEST_F(TweenTest, EaseCurvesAtChosenInstants) {
  struct Case {
    Ease ease;
    // Fraction of the duration, not seconds; the expected number is likewise a fraction of the way
    // to the end value.
    float at;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},       {Ease::Linear, 0.75f, 0.75f},      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.25f, 0.4375f},    {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.25f, 0.578125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ease " + std::to_string(static_cast<int>(c.ease)) + " at " + std::to_string(c.at));
    // Every case stops before its tween ends, so the reset is what removes it before the next one
    // starts.
    Engine::Reset();
    value = 0;
    Float(4, 2).SetEase(c.ease);
    // The tween lasts 2 seconds, hence the factor. OutQuad at 0.25 runs for 0.5 seconds and gives
    // 1 - 0.75 * 0.75 = 0.4375 of the way, so the value is 1.75.
    Engine::Advance(2 * c.at, 0.125f);
    EXPECT_NEAR(value, 4 * c.expected, 1e-4);
  }
}

// Halfway through, OutQuad gives 1 - 0.5 * 0.5 = 0.75, where Linear would give 0.5 and InQuad
// 0.25.
TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Float(1, 1);
  Engine::Advance(0.5f, 0.25f);
  EXPECT_NEAR(value, 0.75f, 1e-5);
}

TEST_F(TweenTest, LoopKindsAtChosenInstants) {
  struct Case {
    LoopType type;
    int loops;
    // Seconds, which equal cycles here because one cycle lasts 1 second.
    float at;
    float expected;
    bool active;
  };
  // Yoyo runs its odd-numbered cycles, counted from 0, backwards: at 5.25 it is a quarter into
  // cycle 5, so 10 - 2.5 = 7.5. That is also why two loops end at 0 and three at 10. Incremental
  // adds 10 per finished cycle: 1.25 gives 10 + 2.5. A loop count of -1 never finishes.
  const Case cases[] = {
      {LoopType::Restart, 3, 0.5f, 5, true},      {LoopType::Restart, 3, 1.25f, 2.5f, true},
      {LoopType::Restart, 3, 2.75f, 7.5f, true},  {LoopType::Restart, 3, 3.0f, 10, false},
      {LoopType::Yoyo, 3, 1.25f, 7.5f, true},     {LoopType::Yoyo, 3, 2.5f, 5, true},
      {LoopType::Yoyo, 3, 4.0f, 10, false},       {LoopType::Yoyo, 2, 2.0f, 0, false},
      {LoopType::Incremental, 3, 1.25f, 12.5f, true}, {LoopType::Incremental, 3, 3.5f, 30, false},
      {LoopType::Yoyo, -1, 5.25f, 7.5f, true},    {LoopType::Restart, -1, 7.75f, 7.5f, true},
      {LoopType::Incremental, -1, 4.5f, 45, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("loop type " + std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.loops) + " at " +
                 std::to_string(c.at));
    Engine::Reset();
    value = 0;
    int completed = 0;
    Tween t = Float(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    Engine::Advance(c.at, 0.25f);
    EXPECT_NEAR(value, c.expected, 1e-4);
    EXPECT_EQ(t.IsActive(), c.active);
    // Cases that run past the end, such as three loops at 4.0, must still complete exactly once.
    EXPECT_EQ(completed, c.active ? 0 : 1);
  }
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeScaleIsZero) {
  float scaled = 0;
  Float(1, 1).SetEase(Ease::Linear).SetUpdate(true);
  Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
  bool unscaledCall = false, scaledCall = false;
  // Without a third argument the call ignores the time scale; passing false, as below, makes it
  // follow the scale. Tweens are the other way round and need SetUpdate(true) to ignore it.
  Tween::DelayedCall(0.5f, [&] { unscaledCall = true; });
  Tween::DelayedCall(0.5f, [&] { scaledCall = true; }, false);

  Time::SetTimeScale(0);
  Engine::Advance(0.5f, 0.125f);
  EXPECT_NEAR(value, 0.5f, 1e-5);
  EXPECT_EQ(scaled, 0);
  EXPECT_TRUE(unscaledCall);
  EXPECT_FALSE(scaledCall);

  // At scale 2, a quarter second counts as 0.5 scaled seconds, just enough for the scaled call's
  // delay, while the unscaled tween gains only 0.25.
  Time::SetTimeScale(2);
  Engine::Advance(0.25f, 0.125f);
  EXPECT_NEAR(value, 0.75f, 1e-5);
  EXPECT_NEAR(scaled, 0.5f, 1e-5);
  EXPECT_TRUE(scaledCall);
}

TEST_F(TweenTest, StartAfterDelayFromTheValueThenAndCallbacksInOrder) {
  std::vector<std::string> events;
  Tween t = Float(10, 1)
                .SetEase(Ease::Linear)
                .SetDelay(0.5f)
                .OnStart([&] { events.push_back("start@" + std::to_string(value)); })
                .OnUpdate([&] { events.push_back("update"); })
                .OnComplete([&] { events.push_back("complete@" + std::to_string(value)); });
  Engine::Advance(0.25f, 0.25f);
  value = 6;  // changed during the delay: the tween starts from here
  // This step uses up the delay exactly. The start and the first update happen in the same frame
  // with no progress yet, so the value is still 6.
  Engine::Advance(0.25f, 0.25f);
  EXPECT_EQ(events, (std::vector<std::string>{"start@6.000000", "update"}));
  EXPECT_NEAR(value, 6, 1e-5);
  // Half of the one-second run from 6 to 10 gives 6 + 4 * 0.5 = 8.
  Engine::Advance(0.5f, 0.25f);
  EXPECT_NEAR(value, 8, 1e-5);
  Engine::Advance(1, 0.25f);
  EXPECT_EQ(events.back(), "complete@10.000000");
  // One update when the delay ends, two on the way to 8 and two on the way to 10. The last two
  // steps find the tween finished and add nothing.
  EXPECT_EQ(std::count(events.begin(), events.end(), "update"), 5);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ZeroLengthTweenCompletesAtItsFirstUpdateAndChainsTheNext) {
  value = 3;
  bool second = false;
  Float(0, 0).OnComplete([&] {
    Float(1, 0.5f).SetEase(Ease::Linear).OnComplete([&] { second = true; });
  });
  // Creating a tween writes nothing, even when its duration is zero.
  EXPECT_EQ(value, 3);
  Engine::Step(0.25f);
  EXPECT_EQ(value, 0);  // the chained tween waits for the next frame
  Engine::Step(0.25f);
  EXPECT_NEAR(value, 0.5f, 1e-5);
  Engine::Step(0.25f);
  EXPECT_TRUE(second);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
  auto* a = GameObject::Create("a")->transform();
  auto* b = GameObject::Create("b")->transform();
  struct Case {
    const char* how;
    bool complete;
  };
  for (const Case c : {Case{"handle", false}, Case{"handle", true}, Case{"target", false}, Case{"target", true},
                       Case{"id", false}, Case{"id", true}}) {
    SCOPED_TRACE(std::string(c.how) + (c.complete ? " completing" : " not completing"));
    a->SetLocalPosition({0, 0, 0});
    b->SetLocalPosition({0, 0, 0});
    int completedA = 0, completedB = 0;
    // Binds the tween to a Transform, which is handed to the getter and setter and is also what a
    // kill by target matches.
    auto move = [](Transform* t, float x) {
      return Tween::To(t, [](Transform& tr) { return tr.localPosition().x; },
                       [](Transform& tr, float v) { tr.SetLocalPosition({v, 0, 0}); }, x, 1);
    };
    Tween ta = move(a, 10).SetEase(Ease::Linear).SetId("A").OnComplete([&] { ++completedA; });
    move(b, 10).SetEase(Ease::Linear).SetId("B").OnComplete([&] { ++completedB; });
    Engine::Advance(0.5f, 0.25f);
    std::string how = c.how;
    // The handle branch takes no count, so 1 stands in for it; the other two branches overwrite it
    // with the number of tweens killed.
    int killed = 1;
    if (how == "handle") ta.Kill(c.complete);
    if (how == "target") killed = Tween::Kill(a, c.complete);
    if (how == "id") killed = Tween::Kill("A", c.complete);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_EQ(completedA, c.complete ? 1 : 0);
    EXPECT_NEAR(a->localPosition().x, c.complete ? 10 : 5, 1e-4);
    // Shows that the killed tween writes nothing more, and lets the other one finish so that
    // neither is left for the next case.
    Engine::Advance(1, 0.25f);
    EXPECT_NEAR(a->localPosition().x, c.complete ? 10 : 5, 1e-4);
    EXPECT_EQ(completedA, c.complete ? 1 : 0);
    EXPECT_EQ(completedB, 1);  // the other tween was not touched
    EXPECT_NEAR(b->localPosition().x, 10, 1e-4);
  }
}

TEST_F(TweenTest, CompletingAnEndlessYoyoStopsAtTheEndOfItsCurrentCycle) {
  bool completed = false;
  Tween t = Float(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
  Engine::Advance(1.5f, 0.25f);  // on its way back
  // At 1.5 the second cycle is running from 10 back to 0, so completing lands on 0 and not on the
  // target value 10.
  t.Complete();
  EXPECT_NEAR(value, 0, 1e-5);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
  bool firstDone = false;
  Tween first = Float(1, 0.25f).OnComplete([&] { firstDone = true; });
  Engine::Step(0.25f);
  Engine::Step(0.25f);
  ASSERT_TRUE(firstDone);
  Tween second = Float(5, 1);  // may take the finished tween's place
  // These calls go through a handle whose tween is over. If the handle were matched by its place
  // alone, they would end the second tween.
  first.Kill(true);
  first.Complete();
  first.SetDelay(3).SetLoops(-1).OnComplete([] { FAIL(); });
  EXPECT_TRUE(second.IsActive());
  Tween empty;
  empty.Kill(true);
  EXPECT_FALSE(empty.IsActive());

  Engine::Reset();
  EXPECT_FALSE(second.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyedTargetEndsSilently) {
  LogCapture log;
  auto* go = GameObject::Create("mover");
  Transform* t = go->transform();
  bool called = false;
  auto x = [](Transform& tr) { return tr.localPosition().x; };
  auto setX = [](Transform& tr, float v) { tr.SetLocalPosition({v, 0, 0}); };
  Tween running = Tween::To(t, x, setX, 5, 1).OnComplete([&] { called = true; });
  Tween waiting = Tween::To(t, x, setX, 5, 1).SetDelay(5).OnStart([&] { called = true; });
  Engine::Step(0.25f);
  Object::Destroy(go);
  // Long enough to pass both the end of the running tween and the 5-second delay of the waiting
  // one, so either callback would have had its chance.
  Engine::Advance(6, 0.25f);
  EXPECT_FALSE(called);
  EXPECT_FALSE(running.IsActive());
  EXPECT_FALSE(waiting.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_TRUE(log.Lines().empty());
  running.Kill(true);  // nothing left to complete
  EXPECT_FALSE(called);
  // The cast gives the null pointer the target's type. A null target yields an inactive handle.
  EXPECT_FALSE(Tween::To(static_cast<Transform*>(nullptr), x, setX, 1, 1).IsActive());

  auto* owner = GameObject::Create("owner");
  // A delayed call has no target of its own; the link ties its life to the owner.
  Tween call = Tween::DelayedCall(1, [&] { called = true; }).SetLink(owner);
  Object::Destroy(owner);
  Engine::Advance(2, 0.25f);
  EXPECT_FALSE(called);
  EXPECT_FALSE(call.IsActive());
}

TEST_F(TweenTest, FailuresInsideTweensAreLoggedAndContained) {
  LogCapture log;
  Handle<Transform> gone = GameObject::Create("gone")->transform();
  Object::DestroyImmediate(gone.get()->gameObject());
  // The setter uses a handle whose object is already destroyed. That failure ends the tween,
  // unlike the throwing callback below.
  Tween broken = Tween::To([] { return 0.0f; }, [gone](float v) { gone->SetLocalPosition({v, 0, 0}); }, 1, 1);
  int calls = 0;
  Float(1, 0.5f).OnUpdate([&] {
    ++calls;
    throw std::runtime_error("update failed");
  });
  Engine::Advance(1, 0.25f);
  EXPECT_FALSE(broken.IsActive());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[Tween] a tween failed and was removed"));
  // Two steps of 0.25 fill the 0.5 seconds, so the callback throws twice. Its tween survives each
  // throw and still reaches 1.
  EXPECT_EQ(log.Count("update failed"), 2u);
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(value, 1, 1e-5);
}

}  // namespace
}  // namespace engine
