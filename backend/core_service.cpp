/*
 * Serves the configuration, login and event-batch endpoints and keeps the tokens by which other
 * services recognise a user. A login decodes the request, issues a token and stores it in valid_;
 * later calls present it as a bearer token, resolved through IsValidToken or UserOf. Requests and
 * issued tokens are also recorded for the getters. Shared state is guarded by mutex_, which is not
 * recursive, so code that holds it must not call a method that locks.
 */
#include "backend/core_service.h"

#include <random>

namespace backend {

namespace {

std::string BearerToken(const Call& call) {
  const std::string header = call.Header("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  // Any header that does not start with exactly "Bearer " counts as no token.
  if (header.compare(0, kScheme.size(), kScheme) != 0) return std::string();
  return header.substr(kScheme.size());
}

std::string WithoutSpaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

CoreService::CoreService(StandInServer& server) : server_(server) {
  std::random_device device;
  // Two draws fill the upper and lower 32 bits, so tokens generated in different runs differ in
  // practice.
  tokenSalt_ = (static_cast<std::uint64_t>(device()) << 32) ^ device();
  server_.Route("GET", kConfigPath, [this](const Call& call) { return HandleConfig(call); });
  server_.Route("POST", kLoginPath, [this](const Call& call) { return HandleLogin(call); }, &DescribeLogin);
  server_.Route("POST", kEventBatchPath, [this](const Call& call) { return HandleEventBatch(call); },
                &DescribeEventBatch);
  // The senders post batch after batch: their connections are kept.
  server_.KeepConnectionsFor(kEventBatchPath);
}

// An estimate of the memory a batch takes: struct sizes plus text lengths, without spare capacity
// or allocator overhead. An event named "level" with no parameters adds sizeof(wire::Event) + 5.
std::size_t CoreService::BatchWeight(const ReceivedBatch& batch) {
  std::size_t bytes = sizeof(ReceivedBatch) + batch.token.size();
  for (const wire::Event& event : batch.events) {
    bytes += sizeof(wire::Event) + event.name.size();
    for (const auto& [key, value] : event.parameters) bytes += sizeof(std::pair<std::string, std::string>) + key.size() + value.size();
  }
  return bytes;
}

std::size_t CoreService::LoginWeight(const wire::LoginRequest& r) {
  std::size_t bytes = sizeof(wire::LoginRequest);
  // Only the text fields need adding; the numeric ones are already inside sizeof. A text field
  // added to the request has to be listed here to be counted.
  for (const std::string* text : {&r.appId, &r.deviceId, &r.version, &r.pkName, &r.sdkVersion, &r.deviceName,
                                  &r.deviceModel, &r.deviceType, &r.operatingSystemFamily, &r.processorType}) {
    bytes += text->size();
  }
  return bytes;
}

nlohmann::ordered_json CoreService::DescribeLogin(const Call& call) {
  std::string error;
  const std::optional<wire::LoginRequest> r = wire::DecodeLoginRequest(call.body, &error);
  // A body that cannot be decoded is still described, by its reason, instead of failing.
  if (!r) return {{"undecodable", error}};
  return {{"appId", r->appId},
          {"deviceId", r->deviceId},
          {"version", r->version},
          {"os", r->os},
          {"pkName", r->pkName},
          {"sdkVersion", r->sdkVersion},
          {"deviceName", r->deviceName},
          {"deviceModel", r->deviceModel},
          {"deviceType", r->deviceType},
          {"operatingSystemFamily", r->operatingSystemFamily},
          {"processorType", r->processorType},
          {"processorCount", r->processorCount},
          {"systemMemorySize", r->systemMemorySize}};
}

nlohmann::ordered_json CoreService::DescribeEventBatch(const Call& call) {
  std::string error;
  const std::optional<std::vector<wire::Event>> events = wire::DecodeEventBatch(call.body, &error);
  if (!events) return {{"undecodable", error}};
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const wire::Event& event : *events) {
    // Pairs, not an object: the parameters keep their order and any repeated name.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::array();
    // Since parameters is an array, each pair is appended as a two-element array: a name sent
    // twice gives [["level","3"],["level","4"]], where an object would hold it once.
    for (const auto& [key, value] : event.parameters) parameters.push_back({key, value});
    list.push_back({{"name", event.name}, {"parameters", std::move(parameters)}});
  }
  return {{"events", std::move(list)}};
}

// Takes no lock, because Config and HandleConfig call it with mutex_ held.
nlohmann::ordered_json CoreService::DefaultConfig() const {
  const std::string base = server_.BaseUrl();
  return nlohmann::ordered_json{
      {"environment", 0},
      {"data", ""},
      {"enableLogError", false},
      {"eventTypes", nlohmann::ordered_json::object()},
      {"domains",
       {{"game", base}, {"qevProd", base}, {"qevDev", base}, {"sso", base}, {"ads", base}, {"qevAnalytic", base}, {"qevSessionTime", base}}},
  };
}

nlohmann::ordered_json CoreService::Config() const {
  std::lock_guard lock(mutex_);
  return config_ ? *config_ : DefaultConfig();
}

void CoreService::SetConfig(nlohmann::ordered_json config) {
  std::lock_guard lock(mutex_);
  config_ = std::move(config);
}

void CoreService::SetLoginSettings(LoginSettings settings) {
  std::lock_guard lock(mutex_);
  loginSettings_ = std::move(settings);
}

LoginSettings CoreService::loginSettings() const {
  std::lock_guard lock(mutex_);
  return loginSettings_;
}

void CoreService::RevokeTokens() {
  std::lock_guard lock(mutex_);
  // Only acceptance ends: issued_ still lists the old tokens. Clients get 401 from the token
  // checks until they log in again.
  valid_.clear();
}

void CoreService::SetKeptTokens(std::size_t count) {
  std::lock_guard lock(mutex_);
  valid_.SetLimit(count);
}

bool CoreService::IsValidToken(const std::string& token) const {
  std::lock_guard lock(mutex_);
  return valid_.Accepts(token);
}

std::optional<std::string> CoreService::UserOf(const Call& call) const {
  const std::string token = BearerToken(call);
  std::lock_guard lock(mutex_);
  // Without a usable header there is no user, so the token table is not asked.
  if (token.empty()) return std::nullopt;
  return valid_.UserOf(token);
}

std::int64_t CoreService::ServerNowTicks() const {
  std::lock_guard lock(mutex_);
  // A tick is 100 nanoseconds, hence ten million to the second: an offset of 60 adds 600,000,000
  // ticks.
  return wire::UtcNowTicks() + loginSettings_.clockOffsetSeconds * 10'000'000;
}

std::vector<std::string> CoreService::IssuedTokens() const {
  std::lock_guard lock(mutex_);
  return issued_.Snapshot();
}

std::vector<ConfigQuery> CoreService::ConfigQueries() const {
  std::lock_guard lock(mutex_);
  return configQueries_.Snapshot();
}

std::vector<wire::LoginRequest> CoreService::Logins() const {
  std::lock_guard lock(mutex_);
  return logins_.Snapshot();
}

std::vector<ReceivedBatch> CoreService::Batches() const {
  std::lock_guard lock(mutex_);
  return batches_.Snapshot();
}

std::vector<wire::Event> CoreService::Events() const {
  std::lock_guard lock(mutex_);
  std::vector<wire::Event> events;
  std::size_t kept = 0;
  // A first pass counts the events so that the copy below allocates once. The result covers the
  // batches still kept, in the order batches_ visits them.
  batches_.ForEach([&](const ReceivedBatch& batch) { kept += batch.events.size(); });
  events.reserve(kept);
  batches_.ForEach([&](const ReceivedBatch& batch) { events.insert(events.end(), batch.events.begin(), batch.events.end()); });
  return events;
}

size_t CoreService::EventCount() const {
  std::lock_guard lock(mutex_);
  // A running total of accepted events, counted apart from batches_, so it does not depend on how
  // many batches are kept.
  return eventCount_;
}

Reply CoreService::HandleConfig(const Call& call) {
  std::lock_guard lock(mutex_);
  // Recorded before the check, so a query without an appId is listed although it is refused.
  configQueries_.push_back({call.Param("appId"), call.Param("deviceId"), call.Param("platform")});
  if (call.Param("appId").empty()) return Reply::Error(400, "appId is required");
  return Reply::Json(200, (config_ ? *config_ : DefaultConfig()).dump());
}

Reply CoreService::HandleLogin(const Call& call) {
  std::string error;
  std::optional<wire::LoginRequest> request = wire::DecodeLoginRequest(call.body, &error);
  // A login that cannot be decoded leaves no record, while one that only lacks an id is recorded
  // below and then refused.
  if (!request) return Reply::Error(400, "Malformed login: " + error);
  std::lock_guard lock(mutex_);
  logins_.push_back(*request);
  if (request->appId.empty() || request->deviceId.empty()) return Reply::Error(400, "appId and deviceId are required");

  wire::LoginAnswer answer;
  // Counts up under the lock, even when the settings fix the token or the login is refused further
  // down.
  const std::uint64_t number = ++nextToken_;
  // The first generated token is "tok1x" and a decimal number. The counter in front keeps
  // generated tokens distinct within a run, whatever the mixed part gives; the unsigned product
  // wraps around by definition.
  answer.accessToken = loginSettings_.accessToken.value_or(
      "tok" + std::to_string(number) + "x" + std::to_string(tokenSalt_ ^ (number * 0x9E3779B97F4A7C15ull)));
  // A fixed utcTime wins, and the clock offset is then not applied. Without one the sum matches
  // ServerNowTicks, which cannot be called here because it locks mutex_.
  answer.utcTime = loginSettings_.utcTime.value_or(wire::UtcNowTicks() + loginSettings_.clockOffsetSeconds * 10'000'000);
  // Derived from the device id alone, so the same device gets the same user at each login. The
  // samples' seed relies on this form.
  answer.userId = "user-" + request->deviceId;
  answer.logBatchSize = loginSettings_.logBatchSize;
  answer.delayTimeSendScore = loginSettings_.delayTimeSendScore;
  answer.delaySendTimePlay = loginSettings_.delaySendTimePlay;
  answer.isTest = loginSettings_.isTest;
  answer.isNew = loginSettings_.isNew;
  answer.allowTracking = loginSettings_.allowTracking;
  // Checked before anything is stored, so a refused login leaves no token in issued_ or valid_.
  if (!valid_.Fits(answer.accessToken, answer.userId)) return Reply::Error(400, "deviceId is too long");
  issued_.push_back(answer.accessToken);
  // Both spellings lead to the same user: a configured "ab c" is accepted as sent and as "abc".
  valid_.Accept(answer.accessToken, answer.userId);
  // The client strips blanks from the token it keeps.
  valid_.Accept(WithoutSpaces(answer.accessToken), answer.userId);
  return Reply::MessagePack(wire::EncodeLoginAnswer(answer));
}

Reply CoreService::HandleEventBatch(const Call& call) {
  const std::string token = BearerToken(call);
  // IsValidToken locks mutex_ itself, so this check has to come before the lock below.
  if (token.empty() || !IsValidToken(token)) return Reply::Error(401, "Unauthorized");
  // Compared as a whole, so a header with a parameter after the type is refused.
  if (call.Header("Content-Type") != "application/x-msgpack") return Reply::Error(415, "Expected application/x-msgpack");
  std::string error;
  std::optional<std::vector<wire::Event>> events = wire::DecodeEventBatch(call.body, &error);
  if (!events) return Reply::Error(400, "Malformed batch: " + error);
  std::lock_guard lock(mutex_);
  // The size must be read before the next line moves the events away.
  eventCount_ += events->size();
  batches_.push_back({token, std::move(*events)});
  return Reply::Text("");
}

}  // namespace backend
