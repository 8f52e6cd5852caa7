#pragma once
// A loopback HTTP server that the SDK talks to in tests and in the desktop build. Services register
// their endpoints on it; tests script any endpoint (status, body, delay, dropped connection, every Nth
// request) and read back the requests it received (the last few thousand). An observer sees each
// request as it is answered, with what arrived decoded by its endpoint (the request log).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/kept_records.h"

namespace httplib {
struct Response;
}

namespace backend {

// One received request, as a handler sees it.
struct Call {
  std::string method;
  std::string path;
  std::string target;                               // the request target as sent (not decoded)
  std::multimap<std::string, std::string> params;   // decoded query parameters
  std::map<std::string, std::string> headers;       // names in lower case
  std::string body;                                 // empty for a multipart form
  std::multimap<std::string, std::string> formFields;  // multipart form parts: name, content

  // The header's value, "" when absent (the name in any case).
  std::string Header(std::string_view name) const;
  // The first query parameter of that name, "" when absent.
  std::string Param(std::string_view name) const;
  bool HasParam(std::string_view name) const;
  // The body as a JSON document, read in time linear in its size however wide its objects; nothing
  // when it is no JSON.
  std::optional<nlohmann::ordered_json> JsonBody() const;
};

struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";

  static Reply Json(int status, std::string body) { return {status, std::move(body), "application/json"}; }
  static Reply MessagePack(std::string body) { return {200, std::move(body), "application/x-msgpack"}; }
  static Reply Text(std::string body) { return {200, std::move(body), "text/plain"}; }
  // A failure with the backend's JSON error body {"Message": text}.
  static Reply Error(int status, std::string_view message);
};

using Handler = std::function<Reply(const Call&)>;
// What arrived in a request, decoded for the request log (e.g. an event batch's events with their
// parameters in order). Without one, a JSON body is shown parsed, any other body by its size.
using Describer = std::function<nlohmann::ordered_json(const Call&)>;

// How an endpoint misbehaves. A script applies to every `every`-th request it sees (counted from when
// it was added), at most `times` times (-1: without end). The first script of an endpoint that
// applies to a request wins.
struct Script {
  std::optional<int> status{};        // answer this status instead of the endpoint's own answer
  std::optional<std::string> body{};  // with this body ("" when only status is set)
  std::string contentType = "application/json";
  std::vector<std::pair<std::string, std::string>> headers{};  // added to the answer (e.g. "Location")
  std::chrono::milliseconds delay{0}; // wait this long before answering
  bool closeConnection = false;       // run the endpoint, then drop the connection without an answer
  size_t bytesBeforeClose = 0;        // with closeConnection: send this much of the body first
  int every = 1;
  int times = -1;
};

// What the server did with one request.
struct RecordedRequest {
  Call call;
  int status = 0;
  bool dropped = false;
  bool scripted = false;
  std::size_t replyBytes = 0;
  std::chrono::microseconds elapsed{0};  // from arrival to the answer
};

// Called on a server thread once a request is answered, with what arrived (see Describer).
using RequestObserver = std::function<void(const RecordedRequest&, const nlohmann::ordered_json& arrived)>;

class StandInServer {
 public:
  StandInServer();
  ~StandInServer();
  StandInServer(const StandInServer&) = delete;
  StandInServer& operator=(const StandInServer&) = delete;

  // Listens on 127.0.0.1 at `port` (0: a free port). Returns the port, or 0 when it cannot bind.
  int Start(int port = 0);
  // Stops listening, cuts scripted delays short and joins the server's threads.
  void Stop();
  bool running() const { return running_.load(); }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>".
  std::string BaseUrl() const;

  // Endpoints: an exact path, or a path ending in "*" for every path with that prefix.
  void Route(std::string method, std::string path, Handler handler, Describer describe = nullptr);
  // Answers on `path` leave their connection open for the client's next request, as a real backend
  // does for its busiest endpoint; every other answer closes its connection, so that Stop waits on
  // no idle client but those (at most the keep-alive time of one second).
  void KeepConnectionsFor(std::string path);
  // Bodies longer than this are refused with 413, unread or read no further (set before Start).
  static constexpr std::size_t kDefaultMaxBodyBytes = 16u << 20;
  void SetMaxBodyBytes(std::size_t bytes);
  // The time a request has to arrive whole once its first byte has, however slowly it trickles in
  // (default 5 s; from the next request on). A request late by then has its connection closed.
  void SetReadTime(std::chrono::milliseconds time);
  // One observer of every answered request (replaces the one before; null: none).
  void SetObserver(RequestObserver observer);
  // How many of the latest requests Requests() keeps (older ones are forgotten; also once their
  // bodies pass 8 MB together; a request whose body alone passes that is kept without it).
  static constexpr std::size_t kKeptRequests = KeptRecords<RecordedRequest>::kDefaultLimit;
  void SetKeptRequests(std::size_t count);

  void AddScript(std::string_view path, Script script);
  void ClearScripts(std::string_view path);
  void ClearScripts();

  std::vector<RecordedRequest> Requests() const;
  std::vector<RecordedRequest> Requests(std::string_view path) const;
  size_t RequestCount(std::string_view path) const;
  void ClearRequests();
  // Waits (real time) until `path` has received at least `count` requests.
  bool WaitForRequests(std::string_view path, size_t count, std::chrono::milliseconds timeout) const;

 private:
  struct ScriptState {
    Script script;
    std::int64_t seen = 0;
    int applied = 0;
  };
  struct Impl;
  struct Endpoint {
    Handler handler;
    Describer describe;
  };

  std::optional<Endpoint> FindRoute(const std::string& method, const std::string& path) const;
  RequestObserver Observer() const;
  // Answers a request whose body is not taken, and records it.
  void Refuse(Call call, int status, const std::string& reason, httplib::Response& res);
  std::optional<Script> TakeScript(const std::string& path);
  void Record(RecordedRequest record);
  // Sleeps, returning early when the server stops.
  void Delay(std::chrono::milliseconds delay);

  std::unique_ptr<Impl> impl_;
  std::atomic<std::size_t> maxBodyBytes_{kDefaultMaxBodyBytes};
  std::thread thread_;
  std::atomic<bool> running_{false};
  int port_ = 0;

  mutable std::mutex routesMutex_;
  std::map<std::string, Endpoint> routes_;  // "METHOD path"
  std::set<std::string, std::less<>> keptOpen_;
  RequestObserver observer_;

  std::mutex scriptsMutex_;
  std::map<std::string, std::vector<ScriptState>, std::less<>> scripts_;

  mutable std::mutex requestsMutex_;
  mutable std::condition_variable requestsChanged_;
  KeptRecords<RecordedRequest> requests_;

  std::mutex stopMutex_;
  std::condition_variable stopSignal_;
  bool stopping_ = false;
};

}  // namespace backend
