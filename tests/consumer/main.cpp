// Logs in to the QEV backend that the build's QEV_HOST_* settings name, sends one batch of events
// and quits: 0 when the batch left, 1 when the login or the send did not finish in time.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "sdk/qev.h"

namespace {

// Runs frames until `done`, for at most `seconds` of real time.
bool RunUntil(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    engine::Engine::Step(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace

int main() {
  engine::MainThread::BindToCurrentThread();
  engine::Application::SetIdentity("com.example.consumer", "1.0.0", "QEV consumer");
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "qev-consumer-data";
  engine::Application::SetPersistentDataPath(data);

  qev::QEVCore* client = engine::GameObject::Create("QEVObject")->AddComponent<qev::QEVCore>();
  client->appId = "consumer-app";
  client->Init();
  if (!RunUntil([client] { return client->IsLoggedIn(); }, 30)) {
    std::fprintf(stderr, "qev_consumer: no login within 30 s\n");
    return 1;
  }
  const int events = qev::Constants::LogBatchSize();
  for (int n = 0; n < events; ++n) {
    qev::EventItem item("consumer_event");
    item.AddParameter(qev::Parameter("n", n));
    item.AddParameter(qev::Parameter("level", "level_" + std::to_string(n)));
    client->AddLogRequestToQueue(item);
  }
  const bool sent = RunUntil(
      [client] {
        client->WaitForBackgroundSends();
        return client->requestQueue.IsEmpty();
      },
      30);
  engine::Engine::Reset();
  std::filesystem::remove_all(data);
  if (!sent) {
    std::fprintf(stderr, "qev_consumer: the events did not leave within 30 s\n");
    return 1;
  }
  std::printf("qev_consumer: logged in and sent %d events\n", events);
  return 0;
}
