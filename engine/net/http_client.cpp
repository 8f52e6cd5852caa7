/*
 * Sends a batch of requests at once and blocks until each has an answer or a failure. SendAll
 * gives each request an Exchange, adds its easy handle to one libcurl multi handle, drives that in
 * a loop and then puts each outcome at its request's index; Send is a batch of one. HttpCancel
 * keeps the multi handles of running loops under its mutex, so that another thread can wake them,
 * and a loop must leave it before its handle is destroyed.
 */
#include "engine/net/http_client.h"

#include "engine/net/curl_support.h"

#include <memory>

namespace engine {
namespace {

struct BodySink {
  std::vector<std::uint8_t>* body;
  std::uint64_t maxBytes;
  bool tooLarge = false;
};

// The test comes before the insert, so the body stays within the limit: with a limit of 10 and 8
// bytes held, a chunk of 2 is stored and one of 3 is refused. The short return makes libcurl
// report a plain write error, which is why tooLarge records the real cause.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  if (sink->maxBytes != 0 && sink->body->size() + size * count > sink->maxBytes) {
    sink->tooLarge = true;
    return 0;  // ends the transfer
  }
  sink->body->insert(sink->body->end(), data, data + size * count);
  return size * count;
}

HttpResponse Failed(HttpResponse::Failure failure, std::string error) {
  HttpResponse response;
  response.failure = failure;
  response.error = std::move(error);
  return response;
}

constexpr int kPollMilliseconds = 100;

}  // namespace

// The flag is set before the wake-ups, so a woken loop finds it. The lock is held throughout, so
// Leave, and the clean-up that follows it in SendAll, cannot happen while a handle is being woken.
void HttpCancel::Cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  for (void* transfer : transfers_) curl_multi_wakeup(static_cast<CURLM*>(transfer));
}

bool HttpCancel::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

// Test and entry share one lock: either Cancel finds the transfer in the list or Join finds the
// flag, so no cancellation is lost between them.
bool HttpCancel::Join(void* transfer) {
  std::lock_guard lock(mutex_);
  if (cancelled_) return false;
  transfers_.push_back(transfer);
  return true;
}

void HttpCancel::Leave(void* transfer) {
  std::lock_guard lock(mutex_);
  std::erase(transfers_, transfer);
}

HttpConnections::HttpConnections() {
  net_detail::EnsureCurl();
  transfers_ = curl_multi_init();
}

HttpConnections::~HttpConnections() {
  if (transfers_) curl_multi_cleanup(static_cast<CURLM*>(transfers_));
}

std::optional<std::string> HttpResponse::header(std::string_view name) const { return net_detail::FindHeader(headers, name); }

namespace {

// One exchange of a SendAll: its own easy handle, headers and answer.
struct Exchange {
  CURL* easy = nullptr;
  net_detail::HeaderList headers;
  net_detail::ResponseHead head;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  HttpResponse response;
  // Points into this same object, and libcurl holds the addresses of sink, head and errorBuffer,
  // so an Exchange must not move; SendAll keeps it behind a unique_ptr.
  BodySink sink{&response.body, 0};
  // An exchange that is done but not added never entered the multi handle and already carries its
  // failure.
  bool added = false;
  bool done = false;
  CURLcode code = CURLE_FAILED_INIT;
};

// Empty when the request may go; else why not.
std::string Refusal(const HttpRequestMessage& request) {
  if (!net_detail::IsValidMethod(request.method)) return "Invalid request method";
  for (const auto& [name, value] : request.headers) {
    if (!net_detail::IsValidHeader(name, value)) return "Invalid header " + name;
  }
  return {};
}

}  // namespace

HttpResponse HttpClient::Send(const HttpRequestMessage& request, HttpCancel* cancel) const {
  return std::move(SendAll(std::span(&request, 1), cancel).front());
}

std::vector<HttpResponse> HttpClient::SendAll(std::span<const HttpRequestMessage> requests, HttpCancel* cancel,
                                              HttpConnections* connections) const {
  std::vector<HttpResponse> responses(requests.size());
  if (requests.empty()) return responses;
  net_detail::EnsureCurl();
  std::vector<std::unique_ptr<Exchange>> exchanges;
  exchanges.reserve(requests.size());
  // One transfer set for all, so that a cancellation can wake the wait at once; its connection
  // cache is the caller's when given.
  CURLM* const multi = connections ? static_cast<CURLM*>(connections->transfers_) : curl_multi_init();
  std::size_t pending = 0;
  for (const HttpRequestMessage& request : requests) {
    auto exchange = std::make_unique<Exchange>();
    const std::string refusal = Refusal(request);
    if (!refusal.empty()) {
      exchange->response = Failed(HttpResponse::Failure::Connection, refusal);
      exchange->done = true;
    } else if (!multi || !(exchange->easy = curl_easy_init())) {
      exchange->response = Failed(HttpResponse::Failure::Connection, "Cannot start the request");
      exchange->done = true;
    } else {
      net_detail::BuildHeaders(exchange->headers, request.headers, !request.body.empty());
      net_detail::Configure(exchange->easy, request.method, request.url, request.body, timeout_, exchange->headers, &exchange->head,
                            exchange->errorBuffer);
      curl_easy_setopt(exchange->easy, CURLOPT_WRITEFUNCTION, &OnBody);
      exchange->sink.maxBytes = maxBodyBytes_;
      curl_easy_setopt(exchange->easy, CURLOPT_WRITEDATA, &exchange->sink);
      // Lets libcurl stop early when the announced length is too large; OnBody catches answers
      // that announce none.
      if (maxBodyBytes_ != 0) curl_easy_setopt(exchange->easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes_));
      curl_easy_setopt(exchange->easy, CURLOPT_PRIVATE, exchange.get());
      if (curl_multi_add_handle(multi, exchange->easy) == CURLM_OK) {
        exchange->added = true;
        ++pending;
      } else {
        exchange->response = Failed(HttpResponse::Failure::Connection, "Cannot start the request");
        exchange->done = true;
      }
    }
    exchanges.push_back(std::move(exchange));
  }
  // Join fails when cancel was already used: the loop is then skipped and each added exchange ends
  // as Cancelled, while requests refused above keep their own failure.
  bool cancelled = pending > 0 && cancel && !cancel->Join(multi);
  const bool joined = pending > 0 && cancel && !cancelled;
  while (pending > 0 && !cancelled) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      char* owner = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
      auto* exchange = reinterpret_cast<Exchange*>(owner);
      if (!exchange || exchange->done) continue;
      exchange->code = message->data.result;
      exchange->done = true;
      --pending;
    }
    if (pending == 0) break;
    // Comes after the finished transfers are collected, so answers that were complete before the
    // cancellation was noticed are kept.
    if (cancel && cancel->cancelled()) {
      cancelled = true;
      break;
    }
    curl_multi_poll(multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
  if (joined) cancel->Leave(multi);
  for (std::size_t i = 0; i < exchanges.size(); ++i) {
    Exchange& exchange = *exchanges[i];
    if (exchange.added) {
      curl_multi_remove_handle(multi, exchange.easy);
      // Replacing the response through Failed drops a partly received body. The size test precedes
      // the general code test because a refusal by OnBody also arrives as an error code, whose
      // text would not name the limit.
      if (!exchange.done) {
        exchange.response = cancelled ? Failed(HttpResponse::Failure::Cancelled, "Request cancelled")
                                      : Failed(HttpResponse::Failure::Connection, "Transfer failed");
      } else if (exchange.sink.tooLarge || exchange.code == CURLE_FILESIZE_EXCEEDED) {
        exchange.response = Failed(HttpResponse::Failure::Connection, net_detail::BodyTooLargeText(maxBodyBytes_));
      } else if (exchange.code != CURLE_OK) {
        const auto failure = exchange.code == CURLE_OPERATION_TIMEDOUT ? HttpResponse::Failure::Timeout : HttpResponse::Failure::Connection;
        exchange.response = Failed(failure, net_detail::ErrorText(exchange.code, exchange.errorBuffer));
      } else {
        curl_easy_getinfo(exchange.easy, CURLINFO_RESPONSE_CODE, &exchange.response.status);
        exchange.response.reasonPhrase = std::move(exchange.head.reasonPhrase);
        exchange.response.headers = std::move(exchange.head.headers);
      }
    }
    // Also frees a handle that could not be added. It has to happen while the Exchange with its
    // header list and buffers still exists.
    if (exchange.easy) curl_easy_cleanup(exchange.easy);
    responses[i] = std::move(exchange.response);
  }
  if (multi && !connections) curl_multi_cleanup(multi);
  return responses;
}

}  // namespace engine
