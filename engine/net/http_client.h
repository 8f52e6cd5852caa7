#pragma once
// A blocking HTTP client usable from any thread: one call sends one request on its own transfer
// and returns the whole answer, or a failure when no answer came (connection error or time-out).

#include <chrono>
#include <cstdint>
#include <optional>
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
  enum class Failure { None, Connection, Timeout };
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
  // Blocks the calling thread until the answer or the failure.
  HttpResponse Send(const HttpRequestMessage& request) const;

 private:
  std::chrono::milliseconds timeout_;
  std::uint64_t maxBodyBytes_;
};

}  // namespace engine
