/*
 * Runs a loopback HTTP server that answers from registered routes, unless a script for the path
 * delays, replaces or cuts the answer. A request goes from a catch-all library handler, through
 * body reading where there may be a body, to one shared function that takes a script, finds the
 * route, builds the answer, calls the observer and records the request. A body that cannot be
 * taken goes to Refuse instead and meets neither scripts nor routes. Workers run side by side, so
 * routes, scripts, records and the stop flag are guarded by separate locks.
 */
#include "backend/standin_server.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <thread>

#include <sys/socket.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "backend/deadline_server.h"
#include "engine/json/json.h"

namespace backend {

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// An estimate for the byte budget of requests_: each entry adds a flat 64 bytes to its text, so a
// header with a 4-byte name and a 10-byte value counts 78.
std::size_t Weight(const RecordedRequest& r) {
  std::size_t bytes = sizeof(RecordedRequest) + r.call.path.size() + r.call.body.size();
  for (const auto& [key, value] : r.call.params) bytes += key.size() + value.size() + 64;
  for (const auto& [key, value] : r.call.headers) bytes += key.size() + value.size() + 64;
  for (const auto& [key, value] : r.call.formFields) bytes += key.size() + value.size() + 64;
  return bytes;
}

// The caller holds requestsMutex_. Only requests still kept are counted; those trimmed away no
// longer show.
size_t CountPath(const KeptRecords<RecordedRequest>& requests, std::string_view path) {
  size_t count = 0;
  requests.ForEach([&](const RecordedRequest& r) { count += r.call.path == path ? 1 : 0; });
  return count;
}

// Without a describer: a JSON body parsed, a form by its part names, any other body by its size.
nlohmann::ordered_json DefaultArrival(const Call& call) {
  if (!call.formFields.empty()) {
    nlohmann::ordered_json parts = nlohmann::ordered_json::array();
    for (const auto& [name, content] : call.formFields) parts.push_back({{"name", name}, {"bytes", content.size()}});
    return {{"form", std::move(parts)}};
  }
  if (call.body.empty()) return nullptr;
  if (Lower(call.Header("Content-Type")).find("json") != std::string::npos) {
    // A body that claims to be JSON but does not parse falls through and is described by its size.
    if (std::optional<nlohmann::ordered_json> parsed = call.JsonBody()) return std::move(*parsed);
  }
  return {{"bytes", call.body.size()}};
}

constexpr std::size_t kWorkers = 64;

// A request's call without its body.
Call CallOf(const httplib::Request& req) {
  Call call;
  call.method = req.method;
  call.path = req.path;
  call.target = req.target;
  for (const auto& [key, value] : req.params) call.params.emplace(key, value);
  // Names are lowered here because Call::Header looks them up in lower case; a repeated header
  // keeps its last value.
  for (const auto& [key, value] : req.headers) call.headers[Lower(key)] = value;
  return call;
}

}  // namespace

std::string Call::Header(std::string_view name) const {
  auto it = headers.find(Lower(name));
  return it == headers.end() ? std::string() : it->second;
}

std::string Call::Param(std::string_view name) const {
  auto it = params.find(std::string(name));
  return it == params.end() ? std::string() : it->second;
}

// Tells a missing parameter from an empty one; Param gives an empty string for both.
bool Call::HasParam(std::string_view name) const { return params.count(std::string(name)) > 0; }

std::optional<nlohmann::ordered_json> Call::JsonBody() const {
  try {
    return engine::json::Parse(body);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

Reply Reply::Error(int status, std::string_view message) {
  return Json(status, nlohmann::json{{"Message", std::string(message)}}.dump());
}

// listenSocket stays -1 until the socket options callback has seen a socket.
struct StandInServer::Impl {
  DeadlineServer server;
  int listenSocket = -1;
};

StandInServer::StandInServer() : impl_(std::make_unique<Impl>()), requests_(kKeptRequests, &Weight) {
  auto serve = [this](Call received, httplib::Response& res) {
    const auto arrival = std::chrono::steady_clock::now();
    RecordedRequest record;
    record.call = std::move(received);
    Call& call = record.call;

    // Taken before the route is looked up, so a script also works on a path without an endpoint,
    // and each request that gets here takes its turn once.
    std::optional<Script> script = TakeScript(call.path);
    if (script && script->delay.count() > 0) Delay(script->delay);

    const std::optional<Endpoint> endpoint = FindRoute(call.method, call.path);
    Reply reply;
    // A scripted status answers without running the handler. A script with only a body still runs
    // it, so the handler's effects and status stay and just the body and content type change.
    if (script && script->status) {
      reply = Reply{*script->status, script->body.value_or(std::string()), script->contentType};
      record.scripted = true;
    } else {
      if (!endpoint) {
        reply = Reply::Error(404, "No endpoint " + call.method + " " + call.path);
      } else {
        try {
          reply = endpoint->handler(call);
        } catch (const std::exception& e) {
          // A throwing handler becomes a 500 with the exception's text, so the request is still
          // answered, observed and recorded.
          reply = Reply::Error(500, e.what());
        }
      }
      if (script && script->body && !script->status) {
        reply.body = *script->body;
        reply.contentType = script->contentType;
        record.scripted = true;
      }
    }

    // A script that only delays or adds headers leaves the scripted flag unset.
    record.status = reply.status;
    if (script) {
      for (const auto& [name, value] : script->headers) res.set_header(name, value);
    }
    if (script && script->closeConnection) {
      record.dropped = true;
      record.scripted = true;
      // Headers promise a body that never comes: the client sees the connection close mid-answer.
      res.status = reply.status;
      std::string head = reply.body.substr(0, std::min(script->bytesBeforeClose, reply.body.size()));
      // The promised length is always greater than what is sent. With a 10-byte body, closing
      // after 4 promises 10 and sends 4; closing after 20 sends all 10 and promises 11. On the
      // next call the provider returns false, which makes the library drop the connection.
      res.set_content_provider(
          std::max<size_t>(reply.body.size(), head.size() + 1), reply.contentType.c_str(),
          [head = std::move(head)](size_t offset, size_t, httplib::DataSink& sink) {
            if (offset >= head.size()) return false;
            return sink.write(head.data() + offset, head.size() - offset);
          });
    } else {
      res.status = reply.status;
      res.set_content(reply.body, reply.contentType.c_str());
    }
    {
      std::lock_guard lock(routesMutex_);
      if (!keptOpen_.contains(call.path)) res.set_header("Connection", "close");
    }
    record.replyBytes = record.dropped ? 0 : reply.body.size();
    record.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - arrival);
    // The arrival is described only when someone observes. The observer runs on the worker's
    // thread with none of the server's locks held, so it may be called for several requests at
    // once.
    if (const RequestObserver observer = Observer()) {
      nlohmann::ordered_json arrived;
      try {
        arrived = endpoint && endpoint->describe ? endpoint->describe(call) : DefaultArrival(call);
      } catch (const std::exception& e) {
        arrived = {{"undecodable", e.what()}};
      }
      observer(record, arrived);
    }
    // The library sends the answer after this function returns, so a client that has its answer
    // can already find the request among the records. It also comes after the observer, so whoever
    // WaitForRequests wakes knows the observer has seen the request.
    Record(std::move(record));
  };
  // Bodies are read here rather than by the library, whose length limit holds only for a body that
  // announces its length: a chunked one is counted against it as it arrives.
  auto serveWithBody = [this, serve](const httplib::Request& req, httplib::Response& res,
                                     const httplib::ContentReader& read) {
    Call call = CallOf(req);
    // Read once, so a limit changed during the upload does not affect this request.
    const std::size_t limit = maxBodyBytes_.load();
    std::size_t received = 0;
    auto take = [&](std::string& into, const char* data, std::size_t length) {
      // The count runs over all parts of a form together. With a limit of 100, two pieces of 60
      // bytes make 120: the second is not appended, and returning false ends the read.
      received += length;
      if (received > limit) return false;
      into.append(data, length);
      return true;
    };
    bool whole = false;
    if (req.is_multipart_form_data()) {
      std::vector<std::pair<std::string, std::string>> parts;
      whole = read(
          [&](const httplib::MultipartFormData& part) {
            parts.emplace_back(part.name, std::string());
            return true;
          },
          [&](const char* data, std::size_t length) {
            // Content belongs to the part announced last.
            return !parts.empty() && take(parts.back().second, data, length);
          });
      for (auto& [name, content] : parts) call.formFields.emplace(name, std::move(content));
    } else {
      whole = read([&](const char* data, std::size_t length) { return take(call.body, data, length); });
    }
    if (whole) return serve(std::move(call), res);
    // Either the count went over or the library refused the announced length itself with 413.
    // Other failures, such as a client that leaves mid-body, give 400.
    const bool over = received > limit || res.status == 413;
    Refuse(std::move(call), over ? 413 : 400,
           over ? "Request body over " + std::to_string(limit) + " bytes" : std::string("Unreadable request body"),
           res);
  };
  // The pattern matches every path, so FindRoute decides what exists, and unknown paths are
  // observed and recorded too.
  impl_->server.Get(".*", [serve](const httplib::Request& req, httplib::Response& res) { serve(CallOf(req), res); });
  impl_->server.Post(".*", serveWithBody);
  impl_->server.Put(".*", serveWithBody);
  impl_->server.Delete(".*", serveWithBody);
  // Connections stay open only where KeepConnectionsFor asks it; there a client idle for a second
  // is let go, so Stop waits that long at most.
  impl_->server.set_keep_alive_max_count(100000);
  impl_->server.SetIdleTime(std::chrono::seconds(1));
  impl_->server.set_payload_max_length(kDefaultMaxBodyBytes);
  // Answers leave whole at once (head and body are written apart).
  impl_->server.set_tcp_nodelay(true);
  // A kept connection holds its worker: enough of them for every sender's connections at once.
  impl_->server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  // The library's own options, and a note of the listening socket for its backlog (see Start).
  impl_->server.set_socket_options([this](socket_t sock) {
    httplib::default_socket_options(sock);
    impl_->listenSocket = sock;
  });
}

StandInServer::~StandInServer() { Stop(); }

int StandInServer::Start(int port) {
  // A second Start changes nothing and returns the port in use.
  if (running_) return port_;
  {
    // Cleared for a restart after Stop; otherwise Delay would return at once.
    std::lock_guard lock(stopMutex_);
    stopping_ = false;
  }
  int bound = 0;
  if (port == 0) {
    bound = impl_->server.bind_to_any_port("127.0.0.1");
  } else if (impl_->server.bind_to_port("127.0.0.1", port)) {
    bound = port;
  }
  if (bound <= 0) return 0;
  // The library listens with a backlog of 5: a burst of connections from many senders overflows it
  // and each dropped connection waits a second for its retry. Listening again widens the backlog.
  if (impl_->listenSocket >= 0) ::listen(impl_->listenSocket, 1024);
  port_ = bound;
  running_ = true;
  // Tells a listen call that has already returned from one that has not begun; without it the wait
  // below would never end if listening failed at once. It is shared so that the thread holds its
  // own reference.
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([this, ended] {
    impl_->server.listen_after_bind();
    ended->store(true);
  });
  // The HTTP library's stop does nothing until its listen thread has marked itself running: return
  // only once it has (or has given up), so that a Stop right after Start cannot miss it and wait on
  // a thread blocked in accept.
  while (!impl_->server.is_running() && !ended->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Listening failed: the thread is joined and the state goes back to not running.
  if (ended->load() && !impl_->server.is_running()) {
    thread_.join();
    running_ = false;
    port_ = 0;
    return 0;
  }
  return port_;
}

void StandInServer::KeepConnectionsFor(std::string path) {
  std::lock_guard lock(routesMutex_);
  keptOpen_.insert(std::move(path));
}

// The flag is set and signalled before the join, so workers held in a scripted Delay wake up;
// otherwise the join would wait out the whole delay. Calling it again is harmless, as the thread
// is no longer joinable. port_ keeps its value, so BaseUrl still gives the last address.
void StandInServer::Stop() {
  {
    std::lock_guard lock(stopMutex_);
    stopping_ = true;
  }
  stopSignal_.notify_all();
  if (thread_.joinable()) {
    impl_->server.stop();
    thread_.join();
  }
  running_ = false;
}

std::string StandInServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// The same method and path again replaces the earlier endpoint. A path ending in '*' matches by
// prefix, see FindRoute.
void StandInServer::Route(std::string method, std::string path, Handler handler, Describer describe) {
  std::lock_guard lock(routesMutex_);
  routes_[method + " " + path] = Endpoint{std::move(handler), std::move(describe)};
}

void StandInServer::SetObserver(RequestObserver observer) {
  std::lock_guard lock(routesMutex_);
  observer_ = std::move(observer);
}

// Both limits are needed: the library checks an announced length, and the stored value is for the
// bytes counted on arrival.
void StandInServer::SetMaxBodyBytes(std::size_t bytes) {
  maxBodyBytes_.store(bytes);
  impl_->server.set_payload_max_length(bytes);
}

// Answers and records a request whose body was not taken whole. It uses up no script turn, and the
// record holds whatever part of the body had arrived.
void StandInServer::Refuse(Call call, int status, const std::string& reason, httplib::Response& res) {
  RecordedRequest record;
  record.call = std::move(call);
  record.status = status;
  const Reply reply = Reply::Error(status, reason);
  res.status = status;
  res.set_content(reply.body, reply.contentType.c_str());
  res.set_header("Connection", "close");  // the rest of the body is not read
  record.replyBytes = reply.body.size();
  if (const RequestObserver observer = Observer()) observer(record, {{"refused", reason}});
  Record(std::move(record));
}

// Returns a copy so that the caller runs it unlocked; an observer that calls Route or SetObserver
// under this lock would deadlock.
RequestObserver StandInServer::Observer() const {
  std::lock_guard lock(routesMutex_);
  return observer_;
}

void StandInServer::SetReadTime(std::chrono::milliseconds time) { impl_->server.SetReadTime(time); }

void StandInServer::SetKeptRequests(std::size_t count) {
  std::lock_guard lock(requestsMutex_);
  // A lower limit drops the oldest records at once.
  requests_.SetLimit(count);
}

std::optional<StandInServer::Endpoint> StandInServer::FindRoute(const std::string& method, const std::string& path) const {
  std::lock_guard lock(routesMutex_);
  auto exact = routes_.find(method + " " + path);
  if (exact != routes_.end()) return exact->second;
  const std::string key = method + " " + path;
  const Endpoint* best = nullptr;
  size_t bestLength = 0;
  for (const auto& [route, handler] : routes_) {
    if (route.empty() || route.back() != '*') continue;
    // The prefix includes the method, so a pattern for GET does not match a POST.
    const std::string_view prefix(route.data(), route.size() - 1);
    if (key.compare(0, prefix.size(), prefix) == 0 && prefix.size() > bestLength) {
      best = &handler;
      bestLength = prefix.size();
    }
  }
  if (!best) return std::nullopt;
  return *best;
}

void StandInServer::AddScript(std::string_view path, Script script) {
  // TakeScript divides by this value, so zero must not get through; anything below 1 means every
  // request.
  if (script.every < 1) script.every = 1;
  std::lock_guard lock(scriptsMutex_);
  scripts_[std::string(path)].push_back(ScriptState{std::move(script)});
}

void StandInServer::ClearScripts(std::string_view path) {
  std::lock_guard lock(scriptsMutex_);
  auto it = scripts_.find(path);
  if (it != scripts_.end()) scripts_.erase(it);
}

void StandInServer::ClearScripts() {
  std::lock_guard lock(scriptsMutex_);
  scripts_.clear();
}

std::optional<Script> StandInServer::TakeScript(const std::string& path) {
  std::lock_guard lock(scriptsMutex_);
  auto it = scripts_.find(path);
  if (it == scripts_.end()) return std::nullopt;
  std::optional<Script> chosen;
  // Every script counts the request, so each keeps its own rhythm whichever one applies.
  for (ScriptState& state : it->second) {
    ++state.seen;
    // A negative times means no limit. With every 3 and times 2, the script applies to requests 3
    // and 6 and is exhausted from then on.
    const bool exhausted = state.script.times >= 0 && state.applied >= state.script.times;
    // The script added first wins. One that was due but passed over loses that turn without
    // spending one of its times.
    if (chosen || exhausted || state.seen % state.script.every != 0) continue;
    ++state.applied;
    chosen = state.script;
  }
  return chosen;
}

void StandInServer::Record(RecordedRequest record) {
  {
    std::lock_guard lock(requestsMutex_);
    // A request too heavy to keep is kept without its body, so that it is still counted.
    if (Weight(record) > requests_.budget()) {
      record.call.body = std::string();
      for (auto& [name, content] : record.call.formFields) content = std::string();
    }
    requests_.push_back(std::move(record));
  }
  // Signalled after the lock is released, so a woken waiter can take it straight away.
  requestsChanged_.notify_all();
}

void StandInServer::Delay(std::chrono::milliseconds delay) {
  std::unique_lock lock(stopMutex_);
  // The predicate ends the wait early when the server stops, and keeps a spurious wake-up from
  // cutting the delay short.
  stopSignal_.wait_for(lock, delay, [this] { return stopping_; });
}

std::vector<RecordedRequest> StandInServer::Requests() const {
  std::lock_guard lock(requestsMutex_);
  return requests_.Snapshot();
}

std::vector<RecordedRequest> StandInServer::Requests(std::string_view path) const {
  std::lock_guard lock(requestsMutex_);
  std::vector<RecordedRequest> out;
  requests_.ForEach([&](const RecordedRequest& r) {
    if (r.call.path == path) out.push_back(r);
  });
  return out;
}

size_t StandInServer::RequestCount(std::string_view path) const {
  std::lock_guard lock(requestsMutex_);
  return CountPath(requests_, path);
}

void StandInServer::ClearRequests() {
  std::lock_guard lock(requestsMutex_);
  requests_.clear();
}

// Requests already kept count towards the number, so call ClearRequests first to wait for new
// ones. The count has to fit within the kept limit or the wait runs to its timeout. False means
// the time ran out.
bool StandInServer::WaitForRequests(std::string_view path, size_t count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(requestsMutex_);
  return requestsChanged_.wait_for(lock, timeout, [&] {
    return CountPath(requests_, path) >= count;
  });
}

}  // namespace backend
