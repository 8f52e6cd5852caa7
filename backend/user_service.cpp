#include "backend/user_service.h"

#include "engine/json/member_index.h"

namespace backend {

UserService::UserService(StandInServer& server, CoreService& core) : core_(core) {
  server.Route("POST", kSetPath, [this](const Call& call) { return HandleSet(call); });
  server.Route("GET", kPropertiesPath, [this](const Call& call) { return HandleProperties(call); });
  server.Route("GET", kInviteCountPath, [this](const Call& call) { return HandleInviteCount(call); });
}

nlohmann::ordered_json UserService::Properties(const std::string& userId) const {
  std::lock_guard lock(mutex_);
  auto it = properties_.find(userId);
  return it == properties_.end() ? nlohmann::ordered_json::object() : it->second;
}

void UserService::SetFacts(const std::string& userId, UserFacts facts) {
  std::lock_guard lock(mutex_);
  facts_[userId] = facts;
}

std::vector<PropertySet> UserService::Sets() const {
  std::lock_guard lock(mutex_);
  return sets_.Snapshot();
}

Reply UserService::HandleSet(const Call& call) {
  const std::optional<std::string> user = core_.UserOf(call);
  if (!user) return Reply::Error(401, "Unauthorized");
  const nlohmann::ordered_json body = call.JsonBody().value_or(nlohmann::ordered_json());
  if (!body.is_object()) return Reply::Error(400, "Expected a JSON object of properties");
  std::lock_guard lock(mutex_);
  sets_.push_back({*user, body});
  // Each name set in place, a new one at the end, in time linear in both however many there are.
  auto& stored = properties_.try_emplace(*user, nlohmann::ordered_json::object()).first->second;
  engine::json::MemberIndex members;
  for (const auto& [name, value] : body.items()) members.Set(stored, name, value);
  return Reply::Text("1");
}

Reply UserService::HandleProperties(const Call& call) {
  const std::optional<std::string> user = core_.UserOf(call);
  if (!user) return Reply::Error(401, "Unauthorized");
  if (!call.HasParam("fields")) return Reply::Error(400, "fields is required");
  const std::string fields = call.Param("fields");
  std::lock_guard lock(mutex_);
  const auto stored = properties_.find(*user);
  nlohmann::ordered_json data = nlohmann::ordered_json::object();
  if (stored != properties_.end()) {
    if (fields.empty()) {
      data = stored->second;
    } else {
      size_t start = 0;
      while (start <= fields.size()) {
        const size_t comma = std::min(fields.find(',', start), fields.size());
        const std::string name = fields.substr(start, comma - start);
        if (auto it = stored->second.find(name); it != stored->second.end()) data[name] = *it;
        start = comma + 1;
      }
    }
  }
  const UserFacts facts = facts_.count(*user) ? facts_.at(*user) : UserFacts{};
  const nlohmann::ordered_json answer{{"data", data},
                                      {"iapRevenue", facts.iapRevenue},
                                      {"iapCount", facts.iapCount},
                                      {"maxIAP", facts.maxIAP},
                                      {"avgIAP", facts.avgIAP}};
  return Reply::Json(200, answer.dump());
}

Reply UserService::HandleInviteCount(const Call& call) {
  const std::optional<std::string> user = core_.UserOf(call);
  if (!user) return Reply::Error(401, "Unauthorized");
  std::lock_guard lock(mutex_);
  const std::int32_t count = facts_.count(*user) ? facts_.at(*user).inviteCount : 0;
  return Reply::Text(std::to_string(count));
}

}  // namespace backend
