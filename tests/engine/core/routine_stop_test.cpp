// Routines stopped, started or orphaned from inside routines and their wait conditions.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

// Adds no behaviour; it only gives the routines a component to belong to.
class Owner : public Component {};

// Counts the routine frames alive: each routine below holds one for its whole life.
struct FrameToken {
  // Shared by all tests of this file, so the fixture sets it back to 0 before each one.
  static inline int alive = 0;
  FrameToken() { ++alive; }
  ~FrameToken() { --alive; }
  // Copies would run the destructor without a counted construction and spoil the balance.
  FrameToken(const FrameToken&) = delete;
  FrameToken& operator=(const FrameToken&) = delete;
};

// Ticks once when started and once per resume, so n frames after the start ticks is n + 1. The
// counter is held by reference and must outlive every resume.
Routine Forever(int& ticks) {
  FrameToken token;
  for (;;) {
    ++ticks;
    co_await nullptr;
  }
}

// The awaited child never ends by itself, so a "parent resumed" entry would mean that the parent
// was resumed wrongly.
Routine Nested(int& ticks, std::vector<std::string>& log) {
  FrameToken token;
  auto child = Forever(ticks);
  co_await std::move(child);
  log.push_back("parent resumed");
}

// Callables reach these routines as named values: GCC 12 destroys a temporary argument of a
// coroutine call twice.
Routine WaitsFor(std::function<bool()> condition, std::vector<std::string>& log) {
  FrameToken token;
  co_await WaitUntil{std::move(condition)};
  log.push_back("condition met");
}

// The first wait moves act out of StartCoroutine and into a frame step, when the caller already
// has the routine's handle. The two log lines then tell apart the code up to the next suspension,
// which still runs after a stop, and the code beyond it, which must not.
Routine RunsThenWaits(std::function<void()> act, std::vector<std::string>& log) {
  FrameToken token;
  co_await nullptr;
  act();
  log.push_back("rest of the step");
  co_await nullptr;
  log.push_back("never");
}

// Logs the frame in which the wait ended, so tests can check when the waiter went on and not only
// that it did.
Routine Awaits(RoutineHandle other, std::vector<std::string>& log) {
  FrameToken token;
  co_await other;
  log.push_back("after@" + std::to_string(Time::frameCount()));
}

class RoutineStops : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FrameToken::alive = 0;
    owner = GameObject::Create("owner")->AddComponent<Owner>();
  }
  void TearDown() override {
    // Resetting first drops routines a test left suspended, such as Forever, so the count below
    // shows real leaks only.
    Engine::Reset();
    EXPECT_EQ(FrameToken::alive, 0) << "every routine frame is freed";
    EngineTest::TearDown();
  }
  // Not owned by the fixture. Destroying the object or resetting the engine leaves it dangling, so
  // tests that loop over such cases make a new owner at the start of each round.
  Owner* owner = nullptr;
};

// A wait condition is user code run by the scheduler while it walks its routines: it may stop
// routines, destroy the owner or start new routines.
TEST_F(RoutineStops, WaitConditionsThatChangeTheScheduler) {
  struct Case {
    const char* name;
    std::function<bool(Owner*, RoutineHandle self, int& started)> condition;
    bool ownerSurvives;
  } cases[] = {
      {"stops its own routine", [](Owner* o, RoutineHandle self, int&) { o->StopCoroutine(self); return false; }, true},
      {"stops every routine", [](Owner* o, RoutineHandle, int&) { o->StopAllCoroutines(); return false; }, true},
      {"destroys the owner", [](Owner* o, RoutineHandle, int&) { Object::DestroyImmediate(o->gameObject()); return false; }, false},
      {"starts many routines", [](Owner* o, RoutineHandle, int& started) {
         for (int i = 0; i < 100; ++i) {
           // The counter is passed as a parameter because a coroutine keeps its parameters in its
           // frame, while lambda captures stay in the closure, here a temporary that is gone
           // before the routine resumes.
           o->StartCoroutine([](int& n) -> Routine {
             FrameToken token;
             ++n;
             co_await nullptr;
           }(started));
         }
         return true;
       }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    EXPECT_EQ(FrameToken::alive, 0);
    owner = GameObject::Create("owner")->AddComponent<Owner>();
    // Turns false when the owner is destroyed, which the raw pointer could not show.
    Handle<Owner> h = owner;
    int started = 0, ticksBefore = 0, ticksAfter = 0;
    std::vector<std::string> log;
    // Routines before and after the one whose condition acts, so the walk has work on both sides.
    owner->StartCoroutine(Forever(ticksBefore));
    // Declared ahead of the condition and captured by reference, since the handle exists only
    // after StartCoroutine returns. The condition must therefore not act before that.
    RoutineHandle self;
    bool fired = false;
    auto condition = c.condition;
    std::function<bool()> once = [&, condition] {
      // The action happens on the first call only; if the routine is still polled, the wait simply
      // goes on.
      if (fired) return false;
      fired = true;
      return condition(h.get(), self, started);
    };
    self = owner->StartCoroutine(WaitsFor(std::move(once), log));
    owner->StartCoroutine(Forever(ticksAfter));
    Engine::StepFrames(3);
    EXPECT_TRUE(fired);
    EXPECT_EQ(static_cast<bool>(h), c.ownerSurvives);
    if (std::string(c.name) == "starts many routines") {
      EXPECT_EQ(started, 100);
      EXPECT_EQ(log, (std::vector<std::string>{"condition met"}));
      // Both neighbours were started before the first step, so three steps must give them the same
      // count even though 100 routines were added during the walk.
      EXPECT_EQ(ticksAfter, ticksBefore) << "no routine is skipped or resumed twice";
    }
    if (std::string(c.name) == "stops its own routine") {
      EXPECT_FALSE(self.IsRunning());
      // One tick at the start plus one in each of the 3 frames: the routine behind the stopped one
      // misses no turn.
      EXPECT_EQ(ticksAfter, 4);
    }
  }
}

// The running routine stops itself, all routines of its owner, or destroys its owner.
TEST_F(RoutineStops, RoutineEndsItselfFromInside) {
  struct Case {
    const char* name;
    std::function<void(Owner*, RoutineHandle)> act;
  } cases[] = {
      {"StopCoroutine", [](Owner* o, RoutineHandle self) { o->StopCoroutine(self); }},
      {"StopAllCoroutines", [](Owner* o, RoutineHandle) { o->StopAllCoroutines(); }},
      {"Destroy", [](Owner* o, RoutineHandle) { Object::Destroy(o->gameObject()); }},
      {"DestroyImmediate", [](Owner* o, RoutineHandle) { Object::DestroyImmediate(o->gameObject()); }},
      {"deactivation", [](Owner* o, RoutineHandle) { o->gameObject()->SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::Reset();
    owner = GameObject::Create("owner")->AddComponent<Owner>();
    std::vector<std::string> log;
    RoutineHandle self;
    auto act = c.act;
    Handle<Owner> h = owner;
    // Reads h and self when it is called, in the first step, by which time self has been assigned.
    std::function<void()> stop = [&, act] { act(h.get(), self); };
    self = owner->StartCoroutine(RunsThenWaits(std::move(stop), log));
    Engine::StepFrames(3);
    // Step 1 runs act and the rest of that step; steps 2 and 3 would log "never" if the routine
    // were still scheduled.
    EXPECT_EQ(log, (std::vector<std::string>{"rest of the step"}));
    EXPECT_FALSE(self.IsRunning());
    EXPECT_EQ(FrameToken::alive, 0);
  }
}

TEST_F(RoutineStops, StoppingAParentStopsTheChildItAwaits) {
  int ticks = 0;
  std::vector<std::string> log;
  RoutineHandle parent = owner->StartCoroutine(Nested(ticks, log));
  Engine::StepFrames(2);
  // One tick when the parent starts, as the child begins at once, plus one for each of the 2
  // frames.
  EXPECT_EQ(ticks, 3);
  owner->StopCoroutine(parent);
  Engine::StepFrames(3);
  EXPECT_EQ(ticks, 3) << "the child is part of the stopped parent";
  EXPECT_EQ(Routines::RunningCount(), 0u);
  EXPECT_EQ(FrameToken::alive, 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(RoutineStops, AWaiterGoesOnWhenTheRoutineItAwaitsIsStopped) {
  int ticks = 0;
  std::vector<std::string> log;
  RoutineHandle worker = owner->StartCoroutine(Forever(ticks));
  owner->StartCoroutine(Awaits(worker, log));
  Engine::StepFrames(2);
  EXPECT_TRUE(log.empty());
  owner->StopCoroutine(worker);
  Engine::Step(0.016f);
  // The worker is stopped between frames 2 and 3, so the waiter goes on in the very next step.
  EXPECT_EQ(log, (std::vector<std::string>{"after@3"})) << "like awaiting a routine that has already ended";
  EXPECT_EQ(Routines::RunningCount(), 0u);
  EXPECT_EQ(FrameToken::alive, 0);

  // Awaiting one that has already ended goes on at once.
  log.clear();
  owner->StartCoroutine(Awaits(worker, log));
  // No step has run since the log was cleared, so the frame count is still 3 and the entry comes
  // from inside StartCoroutine.
  EXPECT_EQ(log, (std::vector<std::string>{"after@3"}));
}

// A routine stopped while it waits on a condition releases the condition's captures (a shared
// value and a long text) exactly once.
TEST_F(RoutineStops, StoppedWhileWaitingOnACondition) {
  struct Case {
    const char* name;
    std::function<void(Owner*, RoutineHandle)> stop;
  } cases[] = {
      {"StopCoroutine", [](Owner* o, RoutineHandle h) { o->StopCoroutine(h); }},
      {"StopAllCoroutines", [](Owner* o, RoutineHandle) { o->StopAllCoroutines(); }},
      {"owner destroyed", [](Owner* o, RoutineHandle) { Object::DestroyImmediate(o->gameObject()); }},
      {"object deactivated", [](Owner* o, RoutineHandle) { o->gameObject()->SetActive(false); }},
      {"engine reset", [](Owner*, RoutineHandle) { Engine::Reset(); }},
  };
  for (bool until : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (until ? " (WaitUntil)" : " (WaitWhile)"));
      Engine::Reset();
      owner = GameObject::Create("owner")->AddComponent<Owner>();
      auto shared = std::make_shared<int>(1);
      auto waits = [](std::shared_ptr<int> value, bool untilKind) -> Routine {
        FrameToken token;
        // 200 characters do not fit a string's internal buffer, so the captured text owns heap
        // memory.
        std::string text(200, 'x');
        if (untilKind) {
          // Neither condition can end its wait: the value stays 1 and the text is not empty, so
          // done stays false and busy stays true. Only the stop can end the routine.
          std::function<bool()> done = [value, text] { return *value == 0 && text.empty(); };
          co_await WaitUntil{std::move(done)};
        } else {
          std::function<bool()> busy = [value, text] { return *value != 0 || !text.empty(); };
          co_await WaitWhile{std::move(busy)};
        }
      };
      RoutineHandle h = owner->StartCoroutine(waits(shared, until));
      Engine::StepFrames(2);
      EXPECT_TRUE(h.IsRunning());
      c.stop(owner, h);
      Engine::Step(0.016f);
      // The handle outlives its routine, and in the last case the engine's state too, and must
      // still answer.
      EXPECT_FALSE(h.IsRunning());
      EXPECT_EQ(FrameToken::alive, 0);
      // Only the test's own reference may remain, so the frame's parameter and each copy held by
      // the condition must be gone.
      EXPECT_EQ(shared.use_count(), 1);
    }
  }
}

TEST_F(RoutineStops, FailuresInRoutinesAndConditionsAreLogged) {
  LogCapture log;
  std::vector<std::string> out;
  auto throwsStd = []() -> Routine {
    FrameToken token;
    co_await nullptr;
    throw std::runtime_error("routine broke");
  };
  // Resumes and throws in frame 1. Its waiter goes on in that same frame, just as after a normal
  // end, hence "after@1" below.
  RoutineHandle failing = owner->StartCoroutine(throwsStd());
  owner->StartCoroutine(Awaits(failing, out));
  owner->StartCoroutine([]() -> Routine {
    FrameToken token;
    // An int is not a std::exception, so the failure must be caught whatever its type. The routine
    // has to end as well, or the running count below would not be 0.
    co_await WaitUntil{[]() -> bool { throw 7; }};
  }());
  Engine::StepFrames(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "routine broke"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "wait condition failed"));
  EXPECT_EQ(out, (std::vector<std::string>{"after@1"}));
  EXPECT_EQ(Routines::RunningCount(), 0u);
}

}  // namespace
}  // namespace engine
