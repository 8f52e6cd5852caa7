/*
 * Brings the client's process-wide state (hosts, constants, static events, platform) to known
 * values around each test, so that one test does not affect the next. A test usually calls
 * MakeClient, adjusts its fields, then calls LogIn and logs events or scripts the server.
 * StepUntil and StepFor run the frames in which the client works, while the server answers in real
 * time.
 */
#pragma once
// A fresh engine, a stand-in backend on a free loopback port with every SDK host pointed at it, and a
// QEVCore on "QEVObject". Time moves by stepping frames of the manual clock.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "backend/standin_backend.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "sdk/core/qev_core.h"
#include "sdk/utilities/constants.h"
#include "sdk/utilities/domain_helper.h"
#include "tests/engine/core/engine_fixture.h"

namespace qev::testing {

// ASSERT_TRUE needs a function returning void, and a failure ends this helper, not its caller.
inline void PointHostsAt(const std::string& base) { ASSERT_TRUE(DomainHelper::PointAllHostsAt(base)) << base; }

// The number in "n" lets a test tell which events arrived and whether one came twice.
inline EventItem Event(const std::string& name, int n) {
  EventItem item(name);
  item.AddParameter(Parameter("n", n));
  return item;
}

class ClientTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::MainThread::BindToCurrentThread();
    engine::Application::SetIdentity("com.oneline.puzzle", "1.0.3", "OneLine");
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    Constants::SetLogBatchSize(10);
    Constants::SetDelayTimeSendScore(20);
    Constants::SetDelaySendTimePlay(0);
    QEVClient::OnLoginSuccess.Clear();
    QEVClient::OnMaintain.Clear();
    QEVClient::OnApiError.Clear();
    ASSERT_NE(standIn.Start(), 0);
    // Has to follow Start, because the base address contains the port chosen there.
    PointHostsAt(standIn.BaseUrl());
  }

  void TearDown() override {
    // Clears the engine objects while the server still runs, so the client is gone before its
    // backend stops.
    engine::Engine::Reset();
    standIn.Stop();
    DomainHelper::ResetToBuiltIn();
    QEVClient::OnLoginSuccess.Clear();
    QEVClient::OnMaintain.Clear();
    QEVClient::OnApiError.Clear();
    Constants::SetLogBatchSize(10);
    Constants::SetDelayTimeSendScore(20);
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    EngineTest::TearDown();
  }

  // Leaves Init to the caller, so fields can still be changed before login.
  QEVCore* MakeClient(const std::string& appIdValue = "app-1", std::int32_t loginRetry = 20) {
    engine::GameObject* object = engine::GameObject::Create("QEVObject");
    QEVCore* made = object->AddComponent<QEVCore>();
    made->appId = appIdValue;
    made->loginRetry = loginRetry;
    made->requestTimeOut = 5;
    client = made;
    return made;
  }

  // Steps frames of 1/60 s until the condition holds; false after `wallSeconds` of real time.
  bool StepUntil(const std::function<bool()>& condition, double wallSeconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    // The condition is checked before the first step, so one that already holds costs no frame.
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      engine::Engine::Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Steps `seconds` of manual time, giving the network a moment each frame.
  void StepFor(float seconds, float dt = 1.0f / 60.0f) {
    // With seconds equal to dt this runs exactly one frame: t is 0, then dt, and the loop ends.
    for (float t = 0; t < seconds; t += dt) {
      engine::Engine::Step(dt);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  bool LogIn(QEVCore* c) {
    c->Init();
    return StepUntil([c] { return c->IsLoggedIn(); });
  }
  size_t Logins() { return standIn.server().RequestCount(backend::CoreService::kLoginPath); }
  size_t DeliveredEvents() { return standIn.core().EventCount(); }

  backend::StandInBackend standIn;
  QEVCore* client = nullptr;
};

}  // namespace qev::testing
