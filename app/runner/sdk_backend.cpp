#include "app/runner/sdk_backend.h"

#include <chrono>
#include <thread>

#include "backend/standin_backend.h"
#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "sdk/core/qev_client.h"
#include "sdk/utilities/domain_helper.h"

namespace app {

namespace {
constexpr auto kLongestFrameWait = std::chrono::seconds(5);
}

SdkBackend::SdkBackend() = default;
SdkBackend::~SdkBackend() { Stop(); }

bool SdkBackend::Use(const std::optional<std::string>& url, const Seed& seed, std::string& error) {
  Stop();
  if (url) {
    if (!qev::DomainHelper::PointAllHostsAt(*url)) {
      error = "--backend " + *url + " is not a backend base URL (https://host[:port], or http:// on loopback, no path)";
      return false;
    }
    baseUrl_ = *url;
    engine::Debug::Log("[Run] the SDK talks to the backend at " + baseUrl_);
    return true;
  }
  standIn_ = std::make_unique<backend::StandInBackend>();
  // Seeding comes before Start, so the first request already finds the data.
  if (seed && !seed(*standIn_, error)) {
    standIn_.reset();
    error = "cannot seed the stand-in backend: " + error;
    return false;
  }
  if (standIn_->Start() == 0) {
    standIn_.reset();
    error = "cannot start the stand-in backend on a loopback port";
    return false;
  }
  baseUrl_ = standIn_->BaseUrl();
  qev::DomainHelper::PointAllHostsAt(baseUrl_);
  engine::Debug::Log("[Run] the SDK talks to the stand-in backend at " + baseUrl_);
  return true;
}

void SdkBackend::AwaitRequests() {
  if (slowSaid_) return;
  using Clock = std::chrono::steady_clock;
  // The deadline covers the engine's requests only; when it passes, the background sends are not
  // awaited either.
  const auto until = Clock::now() + kLongestFrameWait;
  while (engine::WebRequest::runningCount() > 0) {
    if (Clock::now() >= until) {
      engine::Debug::LogWarning("[Run] the backend is slow to answer; frames go on without waiting for it");
      slowSaid_ = true;
      return;
    }
    engine::WebRequest::Update();
    // Counting again after Update avoids a sleep once the last request has finished.
    if (engine::WebRequest::runningCount() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  if (qev::QEVClient* client = qev::QEVClient::GetInstance()) client->WaitForBackgroundSends();
}

void SdkBackend::Stop() {
  if (!baseUrl_.empty()) qev::DomainHelper::ResetToBuiltIn();
  baseUrl_.clear();
  if (standIn_) standIn_->Stop();
  standIn_.reset();
}

}  // namespace app
