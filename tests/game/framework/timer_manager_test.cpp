/*
 * Steps an engine by hand and records the frames or real times at which TimerManager's delayed
 * calls run, then checks what Util reports and logs about the connection. Tests that count frames
 * make their request from a component's Update, because a zero delay is measured from the frame of
 * the request. The other tests ask directly, let simulated time pass and look at counters or at
 * the returned handle.
 */
#include "game/framework/timer_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/framework/util.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::Engine;
using engine::Time;

// Runs an action inside the Update of one chosen frame.
class FrameDriver : public engine::Component {
 public:
  int frame = 0;
  std::function<void()> action;
  void Update() override {
    // The second condition matters because calling an empty std::function throws.
    if (Time::frameCount() == frame && action) action();
  }
};

class TimerManagerTest : public engine::testing::EngineTest {};

TEST_F(TimerManagerTest, NegativeTimeNeverCalls) {
  int count = 0;
  engine::RoutineHandle h = TimerManager::DelayCall(-1, [&] { ++count; }, false);
  // Three seconds give a call that was only late the time to show itself.
  Engine::Advance(3);
  EXPECT_EQ(count, 0);
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(TimerManagerTest, ZeroTimeCallsOnceInTheNextFrame) {
  std::vector<int> frames;
  auto* driver = engine::GameObject::Create("Driver")->AddComponent<FrameDriver>();
  driver->frame = 2;
  // Requested during frame 2, the call comes in frame 3, never within the requesting frame.
  // Stepping on to frame 6 would reveal a repeat.
  driver->action = [&] { TimerManager::DelayCall(0, [&] { frames.push_back(Time::frameCount()); }, false); };
  Engine::StepFrames(6);
  EXPECT_EQ(frames, (std::vector<int>{3}));
}

TEST_F(TimerManagerTest, ZeroTimeRepeatingCallsAboutOncePerFrame) {
  std::vector<int> frames;
  auto* driver = engine::GameObject::Create("Driver")->AddComponent<FrameDriver>();
  driver->frame = 1;
  driver->action = [&] { TimerManager::DelayCall(0, [&] { frames.push_back(Time::frameCount()); }, true); };
  Engine::StepFrames(5);
  EXPECT_EQ(frames, (std::vector<int>{2, 3, 4, 5}));
}

TEST_F(TimerManagerTest, RepeatingCallsRunOnRealTimeWhileTheGameIsFrozen) {
  Time::SetTimeScale(0);
  std::vector<float> at;
  TimerManager::DelayCall(2, [&] { at.push_back(Time::realtimeSinceStartup()); }, true);
  // Calls fall due at 2, 4 and 6 seconds, so 6.5 seconds hold three. The tolerance of 0.11 allows
  // for one step of 0.1.
  Engine::Advance(6.5f, 0.1f);
  ASSERT_EQ(at.size(), 3u);
  for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], 2.0f * static_cast<float>(i + 1), 0.11f);
}

TEST_F(TimerManagerTest, StoppedOrOrphanedCallsEnd) {
  int stopped = 0;
  int orphaned = 0;
  engine::RoutineHandle h = TimerManager::DelayCall(1, [&] { ++stopped; }, true);
  TimerManager::DelayCall(1, [&] { ++orphaned; }, true);
  // An empty handle must stop nothing: both timers still count to 1 afterwards.
  TimerManager::StopDelayCall({});
  Engine::Advance(1.05f, 0.1f);
  TimerManager::StopDelayCall(h);
  EXPECT_FALSE(h.IsRunning());
  TimerManager* timers = TimerManager::Existing();
  ASSERT_NE(timers, nullptr);
  // The second timer's handle was not kept, so destroying the manager's object is what ends it.
  // The 3 seconds that follow would otherwise raise its count.
  engine::Object::DestroyImmediate(timers->gameObject());
  Engine::Advance(3, 0.1f);
  EXPECT_EQ(stopped, 1);
  EXPECT_EQ(orphaned, 1);
  TimerManager::StopDelayCall(h);  // no instance left: nothing is made
  EXPECT_EQ(TimerManager::Existing(), nullptr);
}

TEST_F(TimerManagerTest, InternetConnectionFollowsReachabilityAndLogsEveryCall) {
  struct Case {
    engine::NetworkReachability reachability;
    bool expected;
    const char* line;
  };
  for (const Case& c : {Case{engine::NetworkReachability::NotReachable, false, "No internet connection"},
                        Case{engine::NetworkReachability::ReachableViaCarrierDataNetwork, true, "Have internet connection"},
                        Case{engine::NetworkReachability::ReachableViaLocalAreaNetwork, true, "Have internet connection"}}) {
    engine::Application::SetInternetReachability(c.reachability);
    engine::LogCapture log;
    EXPECT_EQ(Util::InternetConnection(), c.expected);
    // Asking twice with the same state shows that the line is written on each call, not only on a
    // change.
    EXPECT_EQ(Util::InternetConnection(), c.expected);
    EXPECT_EQ(log.Count(c.line), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.line));
  }
}

}  // namespace
