/*
 * Answers the app endpoints for server time, update checks, tester reports and gift codes.
 * CoreService identifies the user behind a token; only the update check does without one. Handlers
 * record requests while the setters and getters may run alongside, so the shared state is used
 * under mutex_. A gift code passes from seeding through a quota and a per-user check to a recorded
 * redemption.
 */
#include "backend/app_service.h"

namespace backend {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One path segment as sent: percent escapes decoded once; false for a malformed escape.
bool DecodeSegment(std::string_view raw, std::string* out) {
  // "%41" gives "A" and "%2541" gives "%41", since the result is not decoded again. On failure out
  // may hold the part decoded so far, so callers use it only after true.
  out->clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '%') {
      *out += raw[i];
      continue;
    }
    // An escape needs two more characters: in "a%4" the sign is at index 1 and 1 + 2 reaches the
    // size of 3, so it is refused.
    if (i + 2 >= raw.size()) return false;
    const int high = HexValue(raw[i + 1]);
    const int low = HexValue(raw[i + 2]);
    if (high < 0 || low < 0) return false;
    *out += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop's own increment steps past the percent sign.
    i += 2;
  }
  return true;
}

nlohmann::ordered_json GiftAnswer(std::int32_t code, const std::string& gift, std::int32_t giftType, const std::string& message) {
  return {{"code", code}, {"result", {{"gift", gift}, {"giftType", giftType}, {"message", message}}}};
}

}  // namespace

AppService::AppService(StandInServer& server, CoreService& core) : core_(core) {
  server.Route("GET", kTimePath, [this](const Call& call) { return HandleTime(call); });
  server.Route("POST", kUpdatePath, [this](const Call& call) { return HandleUpdate(call); });
  server.Route("POST", kTesterPath, [this](const Call& call) { return HandleTester(call); });
  server.Route("GET", std::string(kGiftCodePrefix) + "*", [this](const Call& call) { return HandleGiftCode(call); });
}

void AppService::SetUpdateAnswer(UpdateAnswer answer) {
  std::lock_guard lock(mutex_);
  update_ = std::move(answer);
}

std::vector<UpdateCheck> AppService::UpdateChecks() const {
  std::lock_guard lock(mutex_);
  return updateChecks_.Snapshot();
}

std::vector<TesterReport> AppService::TesterReports() const {
  std::lock_guard lock(mutex_);
  return testerReports_.Snapshot();
}

void AppService::SeedGiftCodes(const std::vector<GiftCode>& codes) {
  std::lock_guard lock(mutex_);
  // Replacing a code renews its quota but leaves redeemed_ alone, so a user who already redeemed
  // it is still refused. When one list repeats a code, the last entry wins.
  for (const GiftCode& code : codes) giftCodes_[code.code] = code;
}

bool AppService::SeedGiftCodes(const nlohmann::json& codes, std::string* error) {
  std::vector<GiftCode> parsed;
  // Parsing the whole list first makes seeding all or nothing: one bad entry leaves the table as
  // it was. The other overload takes the lock, so it must not be held here.
  if (!ParseGiftCodes(codes, &parsed, error)) return false;
  SeedGiftCodes(parsed);
  return true;
}

bool AppService::ParseGiftCodes(const nlohmann::json& json, std::vector<GiftCode>* codes, std::string* error) {
  std::vector<GiftCode> parsed;
  try {
    // Thrown inside the try so that the checks made here and the JSON library's own type errors
    // leave through the same catch.
    if (!json.is_array()) throw std::runtime_error("gift codes must be a JSON array");
    for (const auto& entry : json) {
      GiftCode code;
      // Only "code" is required, as at throws when it is missing; the other fields fall back to
      // defaults.
      code.code = entry.at("code").get<std::string>();
      code.gift = entry.value("gift", std::string());
      code.giftType = entry.value("giftType", 1);
      code.quota = entry.value("quota", 1);
      if (code.code.empty()) throw std::runtime_error("a gift code is empty");
      parsed.push_back(std::move(code));
    }
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  *codes = std::move(parsed);
  return true;
}

std::vector<GiftCodeRedemption> AppService::Redemptions() const {
  std::lock_guard lock(mutex_);
  return redemptions_.Snapshot();
}

Reply AppService::HandleTime(const Call& call) {
  if (!core_.UserOf(call)) return Reply::Error(401, "Unauthorized");
  return Reply::Text(std::to_string(core_.ServerNowTicks()));
}

Reply AppService::HandleUpdate(const Call& call) {
  // A missing or unparsable body becomes null, so the checks below need no separate case for it.
  const nlohmann::ordered_json body = call.JsonBody().value_or(nlohmann::ordered_json());
  const bool readable = body.is_object();
  std::lock_guard lock(mutex_);
  // Recorded before validation, so checks refused with 400 are kept as well. A body that is JSON
  // but not an object is recorded as null.
  updateChecks_.push_back({readable ? body : nlohmann::ordered_json(), !call.Header("Authorization").empty()});
  if (!readable || !body.contains("appId") || !body["appId"].is_string()) return Reply::Error(400, "appId is required");
  // An empty body with status 200 tells the client there is no update.
  if (update_.kind == UpdateAnswer::Kind::None) return Reply::Text("");
  const nlohmann::ordered_json answer{{"forceUpdate", update_.kind == UpdateAnswer::Kind::Forced ? 1 : 0},
                                      {"version", update_.version},
                                      {"message", update_.message},
                                      {"link", update_.link}};
  return Reply::Json(200, answer.dump());
}

Reply AppService::HandleTester(const Call& call) {
  const std::optional<std::string> user = core_.UserOf(call);
  if (!user) return Reply::Error(401, "Unauthorized");
  const nlohmann::ordered_json body = call.JsonBody().value_or(nlohmann::ordered_json());
  if (!body.is_object()) return Reply::Error(400, "Expected a JSON object");
  std::lock_guard lock(mutex_);
  testerReports_.push_back({*user, body});
  return Reply::Text("1");
}

Reply AppService::HandleGiftCode(const Call& call) {
  const std::optional<std::string> user = core_.UserOf(call);
  if (!user) return Reply::Error(401, "Unauthorized");
  // Works on the still-escaped target, so that an escaped slash can be told from a real one:
  // "a%2Fb" is one segment and decodes to "a/b", while "a/b" is refused.
  std::string_view raw(call.target);
  // Without a query, find returns npos and substr keeps the whole target.
  raw = raw.substr(0, raw.find('?'));
  const std::string_view prefix(kGiftCodePrefix);
  if (raw.substr(0, prefix.size()) != prefix) return Reply::Error(404, "No gift code");
  raw.remove_prefix(prefix.size());
  std::string code;
  if (raw.empty() || raw.find('/') != std::string_view::npos || !DecodeSegment(raw, &code)) {
    return Reply::Error(404, "A gift code is one path segment");
  }
  // Held from the lookup to the redemption, so two requests at once cannot both take the last use
  // of a code.
  std::lock_guard lock(mutex_);
  // Must be called with mutex_ held. Refusals are recorded too and also go out as HTTP 200; the
  // outcome is in the body's code.
  auto record = [&](std::int32_t answerCode, nlohmann::ordered_json answer) {
    redemptions_.push_back({*user, code, answerCode});
    return Reply::Json(200, answer.dump());
  };
  auto it = giftCodes_.find(code);
  if (it == giftCodes_.end()) return record(1, GiftAnswer(1, "", 1, "This giftcode does not exist"));
  // Tested before the quota, so the reason fits the user. With a quota of 1, user A redeems the
  // code; a second try by A gets "already used", while B gets "out of quota".
  if (redeemed_.count({*user, code})) return record(1, GiftAnswer(1, "", it->second.giftType, "This giftcode was already used"));
  if (it->second.quota <= 0) return record(1, GiftAnswer(1, "", it->second.giftType, "This giftcode out of quota"));
  --it->second.quota;
  redeemed_.insert({*user, code});
  return record(0, GiftAnswer(0, it->second.gift, it->second.giftType, ""));
}

}  // namespace backend
