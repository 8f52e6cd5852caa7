#pragma once
// A stand-in backend on loopback (in this process, or one the caller runs elsewhere), every SDK host
// pointed at it, and a logged-in QEVCore whose login answer gives the batch size under test.

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <utility>

#include "backend/standin_backend.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/main_thread.h"
#include "sdk/core/qev_core.h"
#include "sdk/utilities/constants.h"
#include "sdk/utilities/domain_helper.h"

namespace qev::bench {

struct Setup {
  // Never started when the backend runs elsewhere.
  backend::StandInBackend standIn;
  QEVCore* client = nullptr;
  // How many events the backend has received in all.
  std::function<std::size_t()> eventCount;

  explicit Setup(int batchSize) {
    standIn.Start();
    backend::LoginSettings settings;
    settings.logBatchSize = batchSize;
    standIn.core().SetLoginSettings(settings);
    eventCount = [this] { return standIn.core().EventCount(); };
    LogIn(standIn.BaseUrl());
  }
  // A backend at `baseUrl` that already answers logins with the batch size under test.
  Setup(const std::string& baseUrl, std::function<std::size_t()> receivedEvents) : eventCount(std::move(receivedEvents)) {
    LogIn(baseUrl);
  }

  void LogIn(const std::string& baseUrl) {
    engine::Engine::Reset();
    engine::MainThread::BindToCurrentThread();
    engine::Application::SetIdentity("com.oneline.puzzle", "1.0.3", "OneLine");
    for (AtomicText* host : {&DomainHelper::_domainSSO, &DomainHelper::_domainQEVProd, &DomainHelper::_domainAnalytic,
                             &DomainHelper::domainQEVConfig}) {
      host->Set(baseUrl);
    }
    DomainHelper::SetDomain(Environment::Production);
    client = engine::GameObject::Create("QEVObject")->AddComponent<QEVCore>();
    client->appId = "bench";
    client->Init();
    StepUntil([this] { return client->IsLoggedIn(); }, std::chrono::seconds(30), std::chrono::microseconds(100));
  }
  // Runs the main loop, as a game would, with `pause` between frames, until `done` or `limit`;
  // returns whether it is done.
  template <class Done>
  static bool StepUntil(Done done, std::chrono::seconds limit, std::chrono::microseconds pause) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      engine::Engine::Step(1.0f / 60.0f);
      std::this_thread::sleep_for(pause);
    }
    return true;
  }
  // Until the stand-in backend has received `target` events in all.
  bool AwaitEvents(std::size_t target, std::chrono::seconds limit, std::chrono::microseconds pause) {
    return StepUntil([&] { return eventCount() >= target; }, limit, pause);
  }

  ~Setup() {
    engine::Engine::Reset();
    standIn.Stop();
    DomainHelper::ResetToBuiltIn();
    Constants::SetLogBatchSize(10);
  }
};

// An event as the analytics API builds one: a name, the time stamp, the SDK version, one value.
inline EventItem MakeEvent(int n) {
  EventItem item("level_log");
  item.AddParameter(Parameter("utcTime", "638400000000000000"));
  item.AddParameter(Parameter("sdkVersion", "1.2.1.1"));
  item.AddParameter(Parameter("targetLevel", n));
  return item;
}

}  // namespace qev::bench
