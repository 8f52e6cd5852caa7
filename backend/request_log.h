#pragma once
// The stand-in backend's request log, for a developer watching it by hand: one line per request
// (method, path, status, body sizes, time taken; never a token, a query or a body), and, when asked,
// what arrived as JSON lines: time, method, path, query, status and the body as its endpoint decodes
// it (an event batch's events with their parameters in order). Values of names that hold secrets
// ("token", "password", "secret") are hidden. Works for every endpoint of the server.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include <nlohmann/json.hpp>

#include "backend/standin_server.h"

namespace backend {

class RequestLog {
 public:
  // "POST /api/auth/sdk/login 200 in 96 B, out 120 B, 0.4 ms" (plus "scripted" or "dropped").
  static std::string Line(const RecordedRequest& request);
  // One JSON line's record.
  static nlohmann::ordered_json Arrival(const RecordedRequest& request, const nlohmann::ordered_json& arrived);

  // Lines go to `lines` (none when null); records are appended to `arrivals` unless it is empty.
  // False, with `error` set, when that file cannot be opened.
  bool Open(std::FILE* lines, const std::filesystem::path& arrivals, std::string& error);
  // Becomes the server's observer; the log must outlive the server's run.
  void Attach(StandInServer& server);
  void Write(const RecordedRequest& request, const nlohmann::ordered_json& arrived);

 private:
  std::mutex mutex_;
  std::FILE* lines_ = nullptr;
  std::ofstream arrivals_;
};

}  // namespace backend
