/*
 * Takes session-length reports on one GET endpoint, checking the user first and then both query
 * values, and keeps the accepted ones for Reports to copy out under the same lock.
 */
#include "backend/session_service.h"

#include <charconv>

namespace backend {

SessionService::SessionService(StandInServer& server, CoreService& core) : core_(core) {
  server.Route("GET", kSessionTimePath, [this](const Call& call) { return HandleSessionTime(call); });
}

std::vector<SessionReport> SessionService::Reports() const {
  std::lock_guard lock(mutex_);
  return reports_.Snapshot();
}

Reply SessionService::HandleSessionTime(const Call& call) {
  const std::optional<std::string> user = core_.UserOf(call);
  if (!user) return Reply::Error(401, "Unauthorized");
  const std::string duration = call.Param("duration");
  const std::string first = call.Param("isFirstSessionTime");
  std::int64_t seconds = 0;
  const auto [end, error] = std::from_chars(duration.data(), duration.data() + duration.size(), seconds);
  // from_chars stops at the first character it cannot use, so "12s" fails the end check; an empty
  // or overflowing value sets the error.
  if (error != std::errc() || end != duration.data() + duration.size() || seconds <= 0) {
    return Reply::Error(400, "duration must be a positive whole number");
  }
  // The comparison is exact: "true" is refused.
  if (first != "True" && first != "False") return Reply::Error(400, "isFirstSessionTime must be True or False");
  std::lock_guard lock(mutex_);
  reports_.push_back({*user, seconds, first});
  return Reply::Text("");
}

}  // namespace backend
