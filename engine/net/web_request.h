#pragma once
// HTTP requests that progress with the main loop: `WebRequest::Update()` runs once per frame on
// the main thread and moves every sent request along (libcurl multi). A request carries its
// method, URL, headers, raw body and time-out; its answer lands in a download handler (bytes and
// text, or a texture decoded from the bytes), and it ends in one of the result kinds below with
// an error text. Redirects are followed only as the request's RedirectPolicy allows; an answer of
// 300 to 399 that is not followed is a protocol error. Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Texture2D;

enum class WebRequestResult {
  InProgress = 0,
  Success = 1,
  ConnectionError = 2,      // no exchange: refused, dropped, timed out, aborted
  ProtocolError = 3,        // the server answered with an error status (300 and up, redirects not followed)
  DataProcessingError = 4,  // the answer came but its handler could not use it
};

// Receives the answer body. The plain handler keeps the bytes, readable as bytes or text.
class DownloadHandler {
 public:
  virtual ~DownloadHandler() = default;
  std::span<const std::uint8_t> data() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
  bool isDone() const { return done_; }

 protected:
  friend class WebRequest;
  // Called once with the whole body; a non-empty return is the error of a data processing error.
  virtual std::string Complete() { return {}; }

  std::vector<std::uint8_t> bytes_;
  bool done_ = false;
};

using DownloadHandlerBuffer = DownloadHandler;

// Decodes the body into a texture with the decoder the resources facility installs.
class DownloadHandlerTexture final : public DownloadHandler {
 public:
  // Fills error and returns null when the bytes are no image it can decode.
  using Decoder = std::function<std::shared_ptr<Texture2D>(std::span<const std::uint8_t> bytes, std::string& error)>;
  static void SetDecoder(Decoder decoder);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

 protected:
  std::string Complete() override;

 private:
  std::shared_ptr<Texture2D> texture_;
};

// Which redirects a request follows. Never from https to http, never to anything but http or https.
struct RedirectPolicy {
  int maxRedirects = 0;  // 0: none
  // The caller's rule for each target, given the absolute URL; absent: only the request's own
  // scheme, host and port.
  std::function<bool(const std::string& url)> allowTarget;
};

class WebRequest {
 public:
  using Headers = std::vector<std::pair<std::string, std::string>>;

  WebRequest(std::string url, std::string method);
  // A GET with a plain download handler.
  static std::unique_ptr<WebRequest> Get(std::string url);
  // A GET whose body is decoded into a texture.
  static std::unique_ptr<WebRequest> GetTexture(std::string url);
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }

  // False (and the header is dropped) for a name that is no token or a value with a line break.
  bool SetRequestHeader(std::string name, std::string value);
  void SetBody(std::vector<std::uint8_t> body) { body_ = std::move(body); }
  const std::vector<std::uint8_t>& body() const { return body_; }
  // The whole exchange; zero for none.
  void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
  std::chrono::milliseconds timeout() const { return timeout_; }
  // An answer whose body grows beyond this many bytes ends as a connection error; zero for none.
  static constexpr std::uint64_t kDefaultMaxBodyBytes = std::uint64_t{32} << 20;
  void SetMaxBodyBytes(std::uint64_t bytes) { maxBodyBytes_ = bytes; }
  std::uint64_t maxBodyBytes() const { return maxBodyBytes_; }
  void SetRedirectPolicy(RedirectPolicy policy) { redirects_ = std::move(policy); }
  const RedirectPolicy& redirectPolicy() const { return redirects_; }
  // Where the answer came from (the last redirect's target, else the request's URL).
  const std::string& finalUrl() const { return finalUrl_; }
  void SetDownloadHandler(std::unique_ptr<DownloadHandler> handler) { handler_ = std::move(handler); }
  DownloadHandler* downloadHandler() const { return handler_.get(); }

  // Starts the exchange; it then moves on at every Update(). Once only.
  void Send();
  // Ends a running exchange as a connection error "Request aborted".
  void Abort();
  // Aborts and frees the transfer; the outcome stays readable.
  void Dispose();

  bool isDone() const { return result_ != WebRequestResult::InProgress; }
  WebRequestResult result() const { return result_; }
  const std::string& error() const { return error_; }
  long responseCode() const { return responseCode_; }
  const std::string& reasonPhrase() const { return reasonPhrase_; }
  const Headers& responseHeaders() const { return responseHeaders_; }
  std::optional<std::string> GetResponseHeader(std::string_view name) const;

  // 0 to 1 by the announced length; 0 while the length is unknown, 1 once done.
  float downloadProgress() const;
  // Grows whenever body bytes arrive, whether or not the length is known.
  std::uint64_t downloadedBytes() const { return handler_ ? handler_->bytes_.size() : 0; }

  // Runs every sent request on; call once per frame from the main loop.
  static void Update();
  static std::size_t runningCount();

 private:
  struct Transfer;
  friend struct Transfer;
  void Finish(int curlCode);
  void Fail(WebRequestResult result, std::string error);
  // Starts the transfer over toward the target when the policy allows it; false otherwise.
  bool FollowRedirect(const std::string& target);
  void StartTransfer(bool sameOrigin);

  std::string url_;
  std::string method_;
  Headers headers_;
  std::vector<std::uint8_t> body_;
  std::chrono::milliseconds timeout_{0};
  std::uint64_t maxBodyBytes_ = kDefaultMaxBodyBytes;
  std::uint64_t receivedBytes_ = 0;
  bool bodyTooLarge_ = false;
  RedirectPolicy redirects_;
  std::string finalUrl_;
  std::string hopMethod_;
  bool hopBody_ = true;
  std::chrono::steady_clock::time_point sentAt_;
  int redirectsFollowed_ = 0;
  std::unique_ptr<DownloadHandler> handler_;
  std::unique_ptr<Transfer> transfer_;
  bool sent_ = false;
  WebRequestResult result_ = WebRequestResult::InProgress;
  std::string error_;
  long responseCode_ = 0;
  std::string reasonPhrase_;
  Headers responseHeaders_;
  std::uint64_t expectedBytes_ = 0;
};

}  // namespace engine
