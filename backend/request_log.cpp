/*
 * Writes two views of each finished request: a short text line and, when a file was opened for it,
 * a JSON record. The server's observer calls Write, which formats through the stateless Line and
 * Arrival and holds one lock across both outputs. Open sets those outputs and has to come first,
 * since without it Write has nowhere to put anything.
 */
#include "backend/request_log.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <ctime>

namespace backend {

namespace {

// Matches part of a name in any letter case, so "accessToken" counts as well as "token".
bool IsSecretName(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* word : {"token", "password", "secret"}) {
    if (name.find(word) != std::string::npos) return true;
  }
  return false;
}

// A value under a secret name is replaced whole, even an object or array; others are searched at
// every depth. {"user": {"token": "a", "id": 1}} keeps its id and shows "<hidden>" for the token.
nlohmann::ordered_json Hidden(nlohmann::ordered_json value) {
  if (value.is_object()) {
    for (auto& [key, item] : value.items()) item = IsSecretName(key) ? nlohmann::ordered_json("<hidden>") : Hidden(item);
  } else if (value.is_array()) {
    for (auto& item : value) item = Hidden(item);
  }
  return value;
}

std::string UtcNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

// Form parts count by content alone, without their names or the multipart framing.
std::size_t BodyBytes(const Call& call) {
  std::size_t bytes = call.body.size();
  for (const auto& [name, content] : call.formFields) bytes += content.size();
  return bytes;
}

}  // namespace

std::string RequestLog::Line(const RecordedRequest& request) {
  char timing[32];
  // elapsed is in microseconds: 1234 prints as "1.2 ms".
  std::snprintf(timing, sizeof timing, "%.1f ms", static_cast<double>(request.elapsed.count()) / 1000.0);
  std::string line = request.call.method + " " + request.call.path + " " + std::to_string(request.status) + " in " +
                     std::to_string(BodyBytes(request.call)) + " B, out " + std::to_string(request.replyBytes) + " B, " +
                     timing;
  // A cut connection sets both flags; the line then says only "dropped", while Arrival writes
  // both.
  if (request.dropped) line += " dropped";
  else if (request.scripted) line += " scripted";
  return line;
}

nlohmann::ordered_json RequestLog::Arrival(const RecordedRequest& request, const nlohmann::ordered_json& arrived) {
  nlohmann::ordered_json query = nlohmann::ordered_json::object();
  for (const auto& [key, value] : request.call.params) {
    // A key that is repeated keeps its first value.
    if (!query.contains(key)) query[key] = IsSecretName(key) ? std::string("<hidden>") : value;
  }
  nlohmann::ordered_json record{{"time", UtcNow()},
                                {"method", request.call.method},
                                {"path", request.call.path},
                                {"status", request.status}};
  if (!query.empty()) record["query"] = std::move(query);
  if (!arrived.is_null()) record["body"] = Hidden(arrived);
  if (request.dropped) record["dropped"] = true;
  if (request.scripted) record["scripted"] = true;
  return record;
}

bool RequestLog::Open(std::FILE* lines, const std::filesystem::path& arrivals, std::string& error) {
  std::lock_guard lock(mutex_);
  lines_ = lines;
  if (arrivals.empty()) return true;
  arrivals_.open(arrivals, std::ios::app);
  if (!arrivals_) {
    error = "cannot open " + arrivals.string() + " for appending";
    return false;
  }
  return true;
}

void RequestLog::Attach(StandInServer& server) {
  server.SetObserver([this](const RecordedRequest& request, const nlohmann::ordered_json& arrived) { Write(request, arrived); });
}

void RequestLog::Write(const RecordedRequest& request, const nlohmann::ordered_json& arrived) {
  // Requests are served on several threads; the lock keeps each line whole.
  std::lock_guard lock(mutex_);
  if (lines_) {
    std::fprintf(lines_, "%s\n", Line(request).c_str());
    std::fflush(lines_);
  }
  if (arrivals_.is_open()) {
    // The indent of -1 keeps a record on one line, and the replace handler keeps dump from
    // throwing on a body with invalid UTF-8.
    arrivals_ << Arrival(request, arrived).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    arrivals_.flush();
  }
}

}  // namespace backend
