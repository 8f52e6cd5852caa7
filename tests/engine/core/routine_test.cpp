/*
 * Checks in which frame routines resume after each kind of wait, and when delayed calls fire,
 * pause or are dropped. The routines append to a log, often with the frame number, and the tests
 * step the engine by hand and compare the whole log, so order and timing are checked together. The
 * first part of a routine runs inside StartCoroutine, before any step, which is why expected
 * counts are one higher than the frames stepped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine_fixture.h"

namespace engine {
namespace {

class Host : public Component {};

class Routines : public testing::EngineTest {
 protected:
  Host* host = nullptr;
  std::vector<std::string> log;
  void SetUp() override {
    EngineTest::SetUp();
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  // A member coroutine keeps only the this pointer in its frame, so the fixture must outlive every
  // resume.
  Routine Waits(float scaled, float real) {
    log.push_back("begin");
    co_await WaitForSeconds{scaled};
    log.push_back("scaled@" + std::to_string(Time::frameCount()));
    co_await WaitForSecondsRealtime{real};
    log.push_back("real@" + std::to_string(Time::frameCount()));
  }
  Routine Child() {
    log.push_back("child");
    co_await WaitForNextFrame{};
    log.push_back("child-done");
  }
  Routine Parent() {
    co_await Child();
    log.push_back("parent-after-child@" + std::to_string(Time::frameCount()));
  }
};

TEST_F(Routines, FirstStepRunsInsideStartAndWaitsLastAtLeastAFrame) {
  auto h = host->StartCoroutine(Waits(0, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  EXPECT_TRUE(h.IsRunning());
  Engine::Step(0.1f);
  Engine::Step(0.1f);
  // A wait of 0 s still takes a frame, so the two waits end in frames 1 and 2 and not both in the
  // first.
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "scaled@1", "real@2"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, ScaledWaitsStopAtTimeScaleZeroAndRealWaitsGoOn) {
  Time::SetTimeScale(0);
  host->StartCoroutine(Waits(1, 1));
  Engine::Advance(4.0f, 0.02f);
  EXPECT_EQ(log.size(), 1u) << "1 s of scaled time never passes";
  Time::SetTimeScale(1);
  // The first routine is still in its scaled wait. The scale returns to 0 before the next step, so
  // it adds nothing to the cleared log.
  log.clear();
  Routine real = [](std::vector<std::string>& out) -> Routine {
    co_await WaitForSecondsRealtime{1.0f};
    out.push_back("real");
  }(log);
  Time::SetTimeScale(0);
  host->StartCoroutine(std::move(real));
  // 0.98 s falls short of the 1 s wait; the next 0.04 s reaches 1.02 s, which leaves a margin for
  // rounding.
  Engine::Advance(0.98f, 0.02f);
  EXPECT_TRUE(log.empty());
  Engine::Advance(0.04f, 0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"real"}));
}

TEST_F(Routines, ParentResumesWhenItsChildEnds) {
  host->StartCoroutine(Parent());
  EXPECT_EQ(log, (std::vector<std::string>{"child"}));
  Engine::Step(0.016f);
  // The parent goes on in the frame in which its child ends, not one later.
  EXPECT_EQ(log, (std::vector<std::string>{"child", "child-done", "parent-after-child@1"}));
}

TEST_F(Routines, StopByHandleDeactivationAndDestroy) {
  auto spin = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await nullptr;
    }
  };
  int a = 0, b = 0, c = 0;
  auto ha = host->StartCoroutine(spin(a));
  host->StartCoroutine(spin(b));
  Engine::StepFrames(2);
  host->StopCoroutine(ha);
  Engine::StepFrames(2);
  // a gets 1 tick at the start and 2 from frames before its stop; b runs through all 4 frames and
  // has 5.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 5);

  host->SetEnabled(false);
  Engine::StepFrames(1);
  EXPECT_EQ(b, 6) << "disabling the component alone keeps its routines";
  host->SetEnabled(true);
  host->gameObject()->SetActive(false);
  Engine::StepFrames(2);
  EXPECT_EQ(b, 6) << "deactivating the object stops them";

  host->gameObject()->SetActive(true);
  host->StartCoroutine(spin(c));
  Object::Destroy(host->gameObject());
  Engine::StepFrames(3);
  // Destroy is deferred: the routine ticks at its start and once more in the next frame before the
  // object goes.
  EXPECT_EQ(c, 2);
  // Qualified because the fixture of the same name hides the engine's Routines here.
  EXPECT_EQ(engine::Routines::RunningCount(), 0u);
}

TEST_F(Routines, WaitUntilAndEndOfFrame) {
  bool flag = false;
  auto r = [](bool& f, std::vector<std::string>& out) -> Routine {
    co_await WaitUntil{[&f] { return f; }};
    out.push_back("until@" + std::to_string(Time::frameCount()));
    co_await WaitForEndOfFrame{};
    out.push_back("end@" + std::to_string(Time::frameCount()));
  };
  host->StartCoroutine(r(flag, log));
  Engine::StepFrames(3);
  EXPECT_TRUE(log.empty());
  flag = true;
  Engine::Step(0.016f);
  // The flag is seen in frame 4, and the end-of-frame wait finishes within that same frame.
  EXPECT_EQ(log, (std::vector<std::string>{"until@4", "end@4"}));
}

TEST_F(Routines, InvokeRepeatCancelAndTimeScale) {
  int once = 0, rep = 0;
  host->Invoke("Once", 0.5f, [&] { ++once; });
  host->InvokeRepeating("Rep", 0.1f, 0.2f, [&] { ++rep; });
  EXPECT_TRUE(host->IsInvoking("Once"));
  Engine::Advance(0.55f, 0.05f);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(host->IsInvoking("Once"));
  EXPECT_EQ(rep, 3);  // 0.1, 0.3, 0.5
  Time::SetTimeScale(0);
  Engine::Advance(1.0f, 0.05f);
  EXPECT_EQ(rep, 3);
  Time::SetTimeScale(1);
  host->CancelInvoke("Rep");
  Engine::Advance(1.0f, 0.05f);
  // Without the cancel, another second at one call per 0.2 s would have raised the count.
  EXPECT_EQ(rep, 3);
  host->Invoke("Gone", 0.1f, [&] { ++once; });
  Object::Destroy(host->gameObject());
  Engine::Advance(0.5f, 0.05f);
  EXPECT_EQ(once, 1) << "a destroyed owner's delayed calls never run";
}

}  // namespace
}  // namespace engine
