#pragma once
// The backend the SDK talks to in a run: the one the command line names, or a stand-in backend
// started in the process on a free loopback port. Either way every SDK host points at it.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace backend {
class StandInBackend;
}

namespace app {

class SdkBackend {
 public:
  using Seed = std::function<bool(backend::StandInBackend&, std::string& error)>;

  SdkBackend();
  ~SdkBackend();
  SdkBackend(const SdkBackend&) = delete;
  SdkBackend& operator=(const SdkBackend&) = delete;

  // `url`: a backend run elsewhere (https, or http on loopback). Without it the stand-in starts,
  // filled by `seed` first when given. False, with `error` set, when neither can be used.
  bool Use(const std::optional<std::string>& url, const Seed& seed, std::string& error);
  // The stand-in, while it runs; null when the command line named a backend.
  backend::StandInBackend* standIn() { return standIn_.get(); }
  const std::string& baseUrl() const { return baseUrl_; }

  // Until the SDK's requests of this frame are answered: the engine's running requests and the
  // client's background sends. A backend that does not answer holds one frame for at most a few
  // seconds (said in the log); from then on frames no longer wait.
  void AwaitRequests();

  // Stops the stand-in and puts the SDK's built-in hosts back.
  void Stop();

 private:
  std::unique_ptr<backend::StandInBackend> standIn_;
  std::string baseUrl_;
  bool slowSaid_ = false;
};

}  // namespace app
