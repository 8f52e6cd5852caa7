#pragma once
// A blocking HTTP client usable from any thread: one call sends one request on its own transfer
// and returns the whole answer, or a failure when no answer came (connection error, time-out or
// cancellation). It follows no redirect: a 3xx answer is returned as it came.

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequestMessage {
  std::string method = "GET";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;  // sent when not empty
};

struct HttpResponse {
  enum class Failure { None, Connection, Timeout, Cancelled };
  Failure failure = Failure::None;
  std::string error;  // the transport's text when failure is set
  long status = 0;
  std::string reasonPhrase;
  std::vector<std::pair<std::string, std::string>> headers;
  std::vector<std::uint8_t> body;

  // An answer came, whatever its status.
  bool answered() const { return failure == Failure::None; }
  bool isSuccessStatus() const { return answered() && status >= 200 && status <= 299; }
  std::string text() const { return std::string(body.begin(), body.end()); }
  std::optional<std::string> header(std::string_view name) const;
};

// Ends the exchanges that were given it, from any thread, within moments; once cancelled, every
// later exchange given it fails at once.
class HttpCancel {
 public:
  HttpCancel() = default;
  HttpCancel(const HttpCancel&) = delete;
  HttpCancel& operator=(const HttpCancel&) = delete;

  void Cancel();
  bool cancelled() const;

 private:
  friend class HttpClient;
  // False when already cancelled.
  bool Join(void* transfer);
  void Leave(void* transfer);

  mutable std::mutex mutex_;
  bool cancelled_ = false;
  std::vector<void*> transfers_;
};

// Connections kept open between exchanges, for one thread at a time: exchanges given it reuse a
// connection to the same host when the server keeps it alive. Closed when it goes.
class HttpConnections {
 public:
  HttpConnections();
  ~HttpConnections();
  HttpConnections(const HttpConnections&) = delete;
  HttpConnections& operator=(const HttpConnections&) = delete;

 private:
  friend class HttpClient;
  void* transfers_ = nullptr;
};

class HttpClient {
 public:
  // Bodies of answers are refused beyond this many bytes unless told otherwise.
  static constexpr std::uint64_t kDefaultMaxBodyBytes = std::uint64_t{32} << 20;

  // The whole exchange is abandoned after `timeout`; an answer whose body grows beyond
  // maxBodyBytes (zero: no limit) is a connection failure.
  explicit HttpClient(std::chrono::milliseconds timeout = std::chrono::seconds(100), std::uint64_t maxBodyBytes = kDefaultMaxBodyBytes)
      : timeout_(timeout), maxBodyBytes_(maxBodyBytes) {}

  std::chrono::milliseconds timeout() const { return timeout_; }
  std::uint64_t maxBodyBytes() const { return maxBodyBytes_; }
  // Blocks the calling thread until the answer or the failure; `cancel` may end it early.
  HttpResponse Send(const HttpRequestMessage& request, HttpCancel* cancel = nullptr) const;
  // Several exchanges at once from the calling thread, each on its own transfer; the answers in
  // the order of the requests. With `connections`, open connections are reused and kept.
  std::vector<HttpResponse> SendAll(std::span<const HttpRequestMessage> requests, HttpCancel* cancel = nullptr,
                                    HttpConnections* connections = nullptr) const;

 private:
  std::chrono::milliseconds timeout_;
  std::uint64_t maxBodyBytes_;
};

}  // namespace engine
