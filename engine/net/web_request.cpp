/*
 * Runs HTTP requests without blocking, moved on once per frame through one shared libcurl multi
 * handle. Send starts a transfer; Update, called by the frame hook, drives the running ones and
 * passes each that ended to Finish, which sets the result or lets FollowRedirect start the next
 * transfer. The pump holds plain pointers, so a request must leave it before it is destroyed. No
 * lock guards this state, so requests belong on the thread that runs the frame hook.
 */
#include "engine/net/web_request.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/curl_support.h"

namespace engine {
namespace {

using net_detail::EnsureCurl;

struct Pump {
  CURLM* multi = nullptr;
  std::vector<WebRequest*> running;
};

Pump& ThePump() {
  static Pump pump = [] {
    EnsureCurl();
    // Requests move on once per frame, before the components' Update.
    Engine::AddFrameHook(FramePhase::EarlyUpdate, &WebRequest::Update);
    return Pump{curl_multi_init(), {}};
  }();
  return pump;
}

DownloadHandlerTexture::Decoder& TextureDecoder() {
  static DownloadHandlerTexture::Decoder decoder;
  return decoder;
}

}  // namespace

// Must be out of the multi handle before it goes. The destructor's body runs before the members
// are destroyed, so libcurl drops the easy handle while the header list, head and error buffer it
// points to still exist.
struct WebRequest::Transfer {
  CURL* easy = nullptr;
  bool running = false;
  net_detail::HeaderList headers;
  net_detail::ResponseHead head;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  // Bytes count towards the limit even without a handler to store them. The short return makes
  // libcurl end the transfer with a write error, so bodyTooLarge_ tells Finish the real cause.
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* request = static_cast<WebRequest*>(user);
    request->receivedBytes_ += size * count;
    if (request->maxBodyBytes_ != 0 && request->receivedBytes_ > request->maxBodyBytes_) {
      request->bodyTooLarge_ = true;
      return 0;  // ends the transfer
    }
    if (request->handler_) request->handler_->bytes_.insert(request->handler_->bytes_.end(), data, data + size * count);
    return size * count;
  }

  static int OnProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
    static_cast<WebRequest*>(user)->expectedBytes_ = total > 0 ? static_cast<std::uint64_t>(total) : 0;
    return 0;
  }
};

void DownloadHandlerTexture::SetDecoder(Decoder decoder) { TextureDecoder() = std::move(decoder); }

std::string DownloadHandlerTexture::Complete() {
  const Decoder& decoder = TextureDecoder();
  if (!decoder) return "No texture decoder is installed";
  std::string error;
  texture_ = decoder(bytes_, error);
  // An empty string means success to Finish, so a decoder that fails without giving a text still
  // needs one here.
  if (!texture_) return error.empty() ? "Cannot decode the texture" : error;
  return {};
}

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
  auto request = std::make_unique<WebRequest>(std::move(url), "GET");
  request->SetDownloadHandler(std::make_unique<DownloadHandlerBuffer>());
  return request;
}

std::unique_ptr<WebRequest> WebRequest::GetTexture(std::string url) {
  auto request = std::make_unique<WebRequest>(std::move(url), "GET");
  request->SetDownloadHandler(std::make_unique<DownloadHandlerTexture>());
  return request;
}

WebRequest::~WebRequest() { Dispose(); }

bool WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (!net_detail::IsValidHeader(name, value)) {
    Debug::LogError("[WebRequest] Header not set, invalid name or value: " + name);
    return false;
  }
  // A repeated name is appended, not replaced, so both headers are sent.
  headers_.emplace_back(std::move(name), std::move(value));
  return true;
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  return net_detail::FindHeader(responseHeaders_, name);
}

float WebRequest::downloadProgress() const {
  if (isDone()) return 1.0f;
  if (expectedBytes_ == 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(static_cast<double>(downloadedBytes()) / static_cast<double>(expectedBytes_)));
}

// Marks the handler done without calling Complete and leaves its bytes in place, so the body of a
// 404 answer stays there. Releasing the transfer is left to the caller.
void WebRequest::Fail(WebRequestResult result, std::string error) {
  result_ = result;
  error_ = std::move(error);
  if (handler_) handler_->done_ = true;
}

// Works once per object, as sent_ is not cleared again. Redirects change only the hop fields and
// finalUrl_, leaving url_ and method_ as given. A failure to start shows in the result.
void WebRequest::Send() {
  if (sent_) {
    Debug::LogWarning("[WebRequest] Sent twice: " + url_);
    return;
  }
  sent_ = true;
  finalUrl_ = url_;
  hopMethod_ = method_;
  hopBody_ = true;
  sentAt_ = std::chrono::steady_clock::now();
  if (!net_detail::IsValidMethod(method_)) return Fail(WebRequestResult::ConnectionError, "Invalid request method");
  StartTransfer(true);
}

void WebRequest::StartTransfer(bool sameOrigin) {
  Pump& pump = ThePump();
  transfer_ = std::make_unique<Transfer>();
  transfer_->easy = curl_easy_init();
  if (!pump.multi || !transfer_->easy) return Fail(WebRequestResult::ConnectionError, "Cannot start the request");
  // noBody may go out of scope because Configure hands libcurl a literal for an empty body; body_
  // is not copied and must stay unchanged while the transfer runs.
  const std::vector<std::uint8_t> noBody;
  const std::vector<std::uint8_t>& body = hopBody_ ? body_ : noBody;
  Headers headers;
  for (const auto& header : headers_) {
    // Credentials stay with the origin they were meant for.
    const std::string& name = header.first;
    if (!sameOrigin && (net_detail::SameHeaderName(name, "Authorization") || net_detail::SameHeaderName(name, "Cookie"))) continue;
    if (!hopBody_ && net_detail::SameHeaderName(name, "Content-Type")) continue;
    headers.push_back(header);
  }
  net_detail::BuildHeaders(transfer_->headers, headers, !body.empty());
  std::chrono::milliseconds timeout = timeout_;
  if (timeout.count() > 0) {
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sentAt_);
    // The time-out covers all hops together: of 10000 ms with 2500 spent, 7500 remain. The floor
    // of 1 is needed because libcurl takes 0 as no limit.
    timeout = std::max(std::chrono::milliseconds(1), timeout - spent);
  }
  CURL* easy = transfer_->easy;
  net_detail::Configure(easy, hopMethod_, finalUrl_, body, timeout, transfer_->headers, &transfer_->head, transfer_->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  if (maxBodyBytes_ != 0) curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
  curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
  curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
  if (curl_multi_add_handle(pump.multi, easy) != CURLM_OK) return Fail(WebRequestResult::ConnectionError, "Cannot start the request");
  transfer_->running = true;
  pump.running.push_back(this);
}

// False leaves the request as it was, for Finish to fail. True means a new transfer was attempted:
// if StartTransfer could not start it, the failure is already set.
bool WebRequest::FollowRedirect(const std::string& target) {
  if (redirectsFollowed_ >= redirects_.maxRedirects) return false;
  if (!net_detail::RedirectAllowed(finalUrl_, target, redirects_.allowTarget)) return false;
  ++redirectsFollowed_;
  const bool sameOrigin = net_detail::OriginOf(finalUrl_) == net_detail::OriginOf(target);
  // 301, 302 and 303 turn a request with a body into a bodiless GET, as browsers do; 307 and 308 keep it.
  if ((responseCode_ == 301 || responseCode_ == 302 || responseCode_ == 303) && hopMethod_ != "GET" && hopMethod_ != "HEAD") {
    hopMethod_ = "GET";
    hopBody_ = false;
  }
  finalUrl_ = target;
  responseCode_ = 0;
  expectedBytes_ = 0;
  // The redirect answer's own body must not count towards the limit or end up in the handler ahead
  // of the final one.
  receivedBytes_ = 0;
  if (handler_) handler_->bytes_.clear();
  StartTransfer(sameOrigin);
  return true;
}

// The request leaves the pump first, because a followed redirect enters it again through
// StartTransfer. Once removed, the easy handle still answers curl_easy_getinfo until transfer_ is
// reset.
void WebRequest::Finish(int curlCode) {
  Pump& pump = ThePump();
  curl_multi_remove_handle(pump.multi, transfer_->easy);
  transfer_->running = false;
  std::erase(pump.running, this);
  const auto code = static_cast<CURLcode>(curlCode);
  if (bodyTooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
    Fail(WebRequestResult::ConnectionError, net_detail::BodyTooLargeText(maxBodyBytes_));
  } else if (code != CURLE_OK) {
    Fail(WebRequestResult::ConnectionError, net_detail::ErrorText(code, transfer_->errorBuffer));
  } else {
    curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &responseCode_);
    reasonPhrase_ = std::move(transfer_->head.reasonPhrase);
    responseHeaders_ = std::move(transfer_->head.headers);
    if (responseCode_ >= 300 && responseCode_ < 400) {
      char* location = nullptr;
      curl_easy_getinfo(transfer_->easy, CURLINFO_REDIRECT_URL, &location);
      // location belongs to the easy handle, so it is copied, like the status line, before the
      // reset. It is null for a 3xx without a Location header, typically 304, which therefore ends
      // as ProtocolError.
      const std::string target = location ? location : "";
      std::string line = transfer_->head.statusLine.empty() ? "HTTP " + std::to_string(responseCode_) : transfer_->head.statusLine;
      transfer_.reset();
      if (!target.empty() && FollowRedirect(target)) return;
      if (!isDone()) Fail(WebRequestResult::ProtocolError, "Redirect not followed: " + line);
      return;
    }
    if (responseCode_ >= 400) {
      std::string line = transfer_->head.statusLine.empty() ? "HTTP " + std::to_string(responseCode_) : transfer_->head.statusLine;
      Fail(WebRequestResult::ProtocolError, std::move(line));
    } else {
      std::string handlerError;
      if (handler_) {
        handler_->done_ = true;
        handlerError = handler_->Complete();
      }
      if (handlerError.empty()) {
        result_ = WebRequestResult::Success;
      } else {
        Fail(WebRequestResult::DataProcessingError, std::move(handlerError));
      }
    }
  }
  transfer_.reset();
}

// Does nothing before Send or after the transfer has ended, so an earlier result is kept.
void WebRequest::Abort() {
  if (!transfer_ || !transfer_->running) return;
  Pump& pump = ThePump();
  curl_multi_remove_handle(pump.multi, transfer_->easy);
  std::erase(pump.running, this);
  transfer_.reset();
  Fail(WebRequestResult::ConnectionError, "Request aborted");
}

// The reset also frees a transfer that could not be added, which Abort passes over.
void WebRequest::Dispose() {
  Abort();
  transfer_.reset();
}

void WebRequest::Update() {
  Pump& pump = ThePump();
  if (pump.running.empty()) return;
  int still = 0;
  curl_multi_perform(pump.multi, &still);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(pump.multi, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    char* owner = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
    // Finish removes the handle, which invalidates message, so the result is read first. A
    // redirect started there moves on at the next Update.
    const CURLcode code = message->data.result;
    if (owner) reinterpret_cast<WebRequest*>(owner)->Finish(code);
  }
}

std::size_t WebRequest::runningCount() { return ThePump().running.size(); }

}  // namespace engine
