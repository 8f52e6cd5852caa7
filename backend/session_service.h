#pragma once
// The backend's session-time report: seconds of one session and whether it was the user's first.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "backend/core_service.h"
#include "backend/kept_records.h"
#include "backend/standin_server.h"

namespace backend {

struct SessionReport {
  std::string userId;
  std::int64_t duration = 0;
  std::string isFirstSessionTime;  // "True" or "False", as sent
};

class SessionService {
 public:
  static constexpr const char* kSessionTimePath = "/api/analytic/log/sessiontime";

  SessionService(StandInServer& server, CoreService& core);

  std::vector<SessionReport> Reports() const;

 private:
  Reply HandleSessionTime(const Call& call);

  CoreService& core_;
  mutable std::mutex mutex_;
  KeptRecords<SessionReport> reports_;
};

}  // namespace backend
