#pragma once
// The backend's user endpoints: properties set and read back (with a `fields` filter) and the invite
// count, each per user (the token names the user).

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/core_service.h"
#include "backend/kept_records.h"
#include "backend/record_weight.h"
#include "backend/standin_server.h"

namespace backend {

// What the backend knows of one user besides the properties.
struct UserFacts {
  double iapRevenue = 0;
  std::int32_t iapCount = 0;
  double maxIAP = 0;
  double avgIAP = 0;
  std::int32_t inviteCount = 0;
};

struct PropertySet {
  std::string userId;
  nlohmann::ordered_json body;  // the object as received
};

class UserService {
 public:
  static constexpr const char* kSetPath = "/api/user/set";
  static constexpr const char* kPropertiesPath = "/api/user/properties";
  static constexpr const char* kInviteCountPath = "/api/user/inviteCount";

  UserService(StandInServer& server, CoreService& core);

  // The user's properties so far, in the order first set (an empty object for an unknown user).
  nlohmann::ordered_json Properties(const std::string& userId) const;
  void SetFacts(const std::string& userId, UserFacts facts);
  // The latest few thousand sets, in arrival order.
  std::vector<PropertySet> Sets() const;

 private:
  Reply HandleSet(const Call& call);
  Reply HandleProperties(const Call& call);
  Reply HandleInviteCount(const Call& call);

  CoreService& core_;
  mutable std::mutex mutex_;
  std::map<std::string, nlohmann::ordered_json> properties_;
  std::map<std::string, UserFacts> facts_;
  KeptRecords<PropertySet> sets_{KeptRecords<PropertySet>::kDefaultLimit,
                                 [](const PropertySet& set) { return TextWeight(set.userId) + JsonWeight(set.body); }};
};

}  // namespace backend
