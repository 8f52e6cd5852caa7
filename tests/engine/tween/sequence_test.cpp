/*
 * Steps the engine clock by hand and checks what sequences do to plain floats and transforms. A
 * sequence takes over the tweens given to it and places them on one timeline, so looping, killing
 * and completing act on the whole of it. The steps are quarters of a second, which binary floats
 * represent exactly, so expected times can be compared as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

// GoogleTest makes a new fixture object per test, so events starts out empty.
class SequenceTest : public testing::EngineTest {
 protected:
  std::vector<std::string> events;
  // Keeps the first four characters of the time, so 1.5 becomes "1.50". That gives two decimals
  // for times below ten seconds.
  void Note(const std::string& what) { events.push_back(what + "@" + std::to_string(Time::unscaledTime()).substr(0, 4)); }
  // The tween reads and writes v through a reference, so the variable must outlive it. Linear
  // easing makes the value proportional to elapsed time, which the expected numbers rely on.
  Tween Value(float& v, float to, float duration) {
    return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, to, duration).SetEase(Ease::Linear);
  }
};

TEST_F(SequenceTest, AppendInsertIntervalsAndCallbacksRunInTimelineOrder) {
  float a = 0, b = 0;
  // The tween on a fills 0 to 1, A fires at 1, and the interval moves B to 1.5. The inserted tween
  // runs from 0 to 0.5 beside the first and does not lengthen the timeline.
  Sequence s = Sequence::Create()
                   .Append(Value(a, 1, 1).OnComplete([&] { Note("a done"); }))
                   .AppendCallback([&] { Note("A"); })
                   .AppendInterval(0.5f)
                   .AppendCallback([&] { Note("B"); })
                   .Insert(0, Value(b, 1, 0.5f).OnStart([&] { Note("b start"); }).OnComplete([&] { Note("b done"); }))
                   .OnStart([&] { Note("start"); })
                   .OnComplete([&] { Note("complete"); });
  Engine::Step(0.25f);
  EXPECT_NEAR(a, 0.25f, 1e-5);
  EXPECT_NEAR(b, 0.5f, 1e-5);
  Engine::Advance(1.75f, 0.25f);
  // Entries with equal times also have a fixed order: the sequence starts before its child, and a
  // finishes before the callback appended after it.
  EXPECT_EQ(events, (std::vector<std::string>{"start@0.25", "b start@0.25", "b done@0.50", "a done@1.00", "A@1.00",
                                              "B@1.50", "complete@1.50"}));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(SequenceTest, EndlessPathRestartsFromItsFirstPointOnUnscaledTime) {
  Transform* hand = GameObject::Create("hand")->transform();
  const Vector3 p0{0, 0, 0}, p1{4, 0, 0}, p2{4, 4, 0};
  hand->SetPosition(p0);
  // Three legs of half a second make a lap of 1.5 seconds. The last leg ends where the first
  // began, so a restart causes no jump.
  Sequence path = Sequence::Create()
                      .Append(DOMove(hand, p1, 0.5f).SetEase(Ease::Linear))
                      .Append(DOMove(hand, p2, 0.5f).SetEase(Ease::Linear))
                      .Append(DOMove(hand, p0, 0.5f).SetEase(Ease::Linear))
                      .SetLoops(-1)
                      .SetUpdate(true);
  // Stops scaled time, so movement from here on proves that the sequence follows the unscaled
  // clock.
  Time::SetTimeScale(0);
  struct Point {
    float at;
    Vector3 expected;
  };
  // Times past 1.5 fall into later laps: 3.25 is two laps plus 0.25, halfway along the first leg,
  // and 4.0 is two laps plus 1.0, the end of the second leg.
  for (const Point& p : {Point{0.25f, {2, 0, 0}}, Point{0.75f, {4, 2, 0}}, Point{1.25f, {2, 2, 0}},
                         Point{1.75f, {2, 0, 0}}, Point{3.25f, {2, 0, 0}}, Point{4.0f, {4, 4, 0}}}) {
    Engine::Advance(p.at - Time::unscaledTime(), 0.25f);
    SCOPED_TRACE("at " + std::to_string(p.at));
    EXPECT_NEAR(hand->position().x, p.expected.x, 1e-4);
    EXPECT_NEAR(hand->position().y, p.expected.y, 1e-4);
  }
  EXPECT_TRUE(path.IsActive());
  // An endless sequence does not finish by itself. Killing it leaves the hand where it was at 4.0,
  // so x stays 4 after another step.
  path.Kill();
  Engine::Step(0.25f);
  EXPECT_NEAR(hand->position().x, 4, 1e-4);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwards) {
  float v = 0;
  // The second loop runs the timeline in reverse: at 1.5 seconds it is halfway back at 5, and at 2
  // it ends on the start value.
  Sequence s = Sequence::Create().Append(Value(v, 10, 1)).SetLoops(2, LoopType::Yoyo);
  Engine::Advance(1.5f, 0.25f);
  EXPECT_NEAR(v, 5, 1e-4);
  Engine::Advance(0.5f, 0.25f);
  EXPECT_NEAR(v, 0, 1e-4);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillAndCompleteReachTheWholeTimeline) {
  float a = 0, b = 0;
  int calls = 0, completes = 0;
  // Resets the shared floats, so the previous sequence must have ended before the next is made, or
  // both would write to them.
  auto make = [&] {
    a = b = 0;
    return Sequence::Create()
        .Append(Value(a, 1, 1))
        .AppendCallback([&] { ++calls; })
        .Append(Value(b, 1, 1))
        .OnComplete([&] { ++completes; });
  };
  Sequence killed = make();
  Engine::Advance(0.5f, 0.25f);
  killed.Kill();
  // Goes beyond the full two seconds, so a sequence that was still alive would have changed the
  // values or the counters.
  Engine::Advance(2, 0.25f);
  EXPECT_NEAR(a, 0.5f, 1e-5);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(calls + completes, 0);

  Sequence completed = make();
  Engine::Advance(0.5f, 0.25f);
  // Passing true finishes before killing: both floats jump to their ends, and the callback lying
  // between them still runs once.
  completed.Kill(true);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(completes, 1);
  // Completing a sequence that has already ended must do nothing, or the count would reach 2.
  completed.Complete();
  EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, ChildTargetDestroyedEndsTheSequenceSilently) {
  auto* go = GameObject::Create("target");
  bool called = false;
  // The interval keeps the move from starting before its target is destroyed at 0.25, so the loss
  // concerns a child still waiting its turn.
  Sequence s = Sequence::Create()
                   .AppendInterval(1)
                   .Append(DOMove(go->transform(), {1, 1, 0}, 1))
                   .AppendCallback([&] { called = true; })
                   .OnComplete([&] { called = true; });
  Engine::Step(0.25f);
  Object::Destroy(go);
  Engine::Advance(3, 0.25f);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FALSE(called);
}

TEST_F(SequenceTest, RefusesTweensThatCannotJoin) {
  LogCapture log;
  float a = 0, b = 0;
  Tween running = Value(a, 1, 1);
  Engine::Step(0.25f);
  // The tween has already started, so it is refused and goes on alone, which is why a still
  // reaches 1. The sequence stays usable and accepts the next child.
  Sequence s = Sequence::Create().Append(running);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot join"));
  Tween child = Value(b, 1, 1);
  s.Append(child);
  child.Kill();  // the sequence drives it now
  // This step starts the sequence, which closes it to further tweens.
  Engine::Step(0.25f);
  float c = 0;
  s.Append(Value(c, 2, 1));  // refused: it runs on its own
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot change once it has started"));
  Engine::Advance(1, 0.25f);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(c, 2);
}

}  // namespace
}  // namespace engine
