#pragma once
// The backend's core endpoints: remote config, MessagePack login and event batches, with what they
// issued and received during the run.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/kept_records.h"
#include "backend/standin_server.h"
#include "backend/token_table.h"
#include "backend/wire.h"

namespace backend {

// What the login answer carries besides a fresh token.
struct LoginSettings {
  std::int32_t logBatchSize = 10;
  std::int32_t delayTimeSendScore = 20;
  std::int32_t delaySendTimePlay = 0;
  bool isTest = false;
  bool isNew = false;
  bool allowTracking = true;
  std::optional<std::string> accessToken;  // answer this token instead of a fresh one
  std::optional<std::int64_t> utcTime;     // answer this clock instead of the server's
  std::int64_t clockOffsetSeconds = 0;     // server clock ahead of the real one by this much
};

struct ConfigQuery {
  std::string appId;
  std::string deviceId;
  std::string platform;
};

struct ReceivedBatch {
  std::string token;
  std::vector<wire::Event> events;
};

class CoreService {
 public:
  static constexpr const char* kConfigPath = "/api/config";
  static constexpr const char* kLoginPath = "/api/auth/sdk/login";
  static constexpr const char* kEventBatchPath = "/api/analytic/log/event/batch";

  explicit CoreService(StandInServer& server);

  // The config answer. Until one is set: Production, no event table, every host key at this server.
  nlohmann::ordered_json Config() const;
  void SetConfig(nlohmann::ordered_json config);
  nlohmann::ordered_json DefaultConfig() const;
  void SetLoginSettings(LoginSettings settings);
  LoginSettings loginSettings() const;

  // Every token issued so far stops being accepted (until the next login).
  void RevokeTokens();
  // How many of the latest tokens are accepted (older ones are forgotten).
  void SetKeptTokens(std::size_t count);
  bool IsValidToken(const std::string& token) const;
  // The user whose valid token the call's "Authorization: Bearer" header carries; nothing otherwise.
  std::optional<std::string> UserOf(const Call& call) const;
  // Server UTC now in ticks, ahead of the real clock by the login settings' offset.
  std::int64_t ServerNowTicks() const;
  std::vector<std::string> IssuedTokens() const;

  // The latest few thousand of each (KeptRecords), in arrival order.
  std::vector<ConfigQuery> ConfigQueries() const;
  std::vector<wire::LoginRequest> Logins() const;
  std::vector<ReceivedBatch> Batches() const;
  // Every event of the batches kept, in arrival order.
  std::vector<wire::Event> Events() const;
  // Every event received during the run.
  size_t EventCount() const;

  // What arrived, for the request log: a login's fields, a batch's events with their parameters.
  static nlohmann::ordered_json DescribeLogin(const Call& call);
  static nlohmann::ordered_json DescribeEventBatch(const Call& call);
  // About the bytes a kept batch or login holds.
  static std::size_t BatchWeight(const ReceivedBatch& batch);
  static std::size_t LoginWeight(const wire::LoginRequest& login);

 private:
  Reply HandleConfig(const Call& call);
  Reply HandleLogin(const Call& call);
  Reply HandleEventBatch(const Call& call);

  StandInServer& server_;
  mutable std::mutex mutex_;
  std::optional<nlohmann::ordered_json> config_;
  LoginSettings loginSettings_;
  KeptRecords<std::string> issued_;
  TokenTable valid_;
  KeptRecords<ConfigQuery> configQueries_;
  KeptRecords<wire::LoginRequest> logins_{KeptRecords<wire::LoginRequest>::kDefaultLimit, &LoginWeight};
  KeptRecords<ReceivedBatch> batches_{KeptRecords<ReceivedBatch>::kDefaultLimit, &BatchWeight};
  size_t eventCount_ = 0;
  std::uint64_t nextToken_ = 0;
  std::uint64_t tokenSalt_ = 0;
};

}  // namespace backend
