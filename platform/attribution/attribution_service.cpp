/*
 * Records the SDK calls it receives and answers the two id requests from a script. Each SDK method
 * builds a Call and passes it to Record, which writes a JSON line and then keeps the call in
 * calls_. The id requests also choose their answer and hand it to Answer, which delivers it
 * through a ServiceThread with the scripted latency. mutex_ guards the script, folder and calls,
 * and is not recursive, so no method calls Record or Answer while holding it.
 */
#include "platform/attribution/attribution_service.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/false_warning.h"
#include "engine/core/log.h"
#include "platform/common/service_thread.h"

namespace platform {

namespace {

const char* ToString(AttributionEnvironment environment) {
  // A value other than Production reads as sandbox.
  return environment == AttributionEnvironment::Production ? "production" : "sandbox";
}

// Writes only the fields of the call's own kind, so the default-filled rest of the Call does not
// show up. Other kinds, such as the id requests, give a line with the call name alone.
nlohmann::ordered_json ToJson(const AttributionService::Call& call) {
  nlohmann::ordered_json line;
  line["call"] = call.kind;
  if (call.kind == "init") {
    // The app token is a credential of the app: recorded by length only.
    line["appTokenLength"] = call.config.appToken.size();
    line["environment"] = ToString(call.config.environment);
    line["logLevel"] = static_cast<int>(call.config.logLevel);
    line["sendInBackground"] = call.config.sendInBackground;
    line["adServicesReading"] = call.config.adServicesReading;
  } else if (call.kind == "event") {
    line["token"] = call.token;
  } else if (call.kind == "ad_revenue") {
    line["source"] = call.revenue.source;
    line["revenue"] = call.revenue.revenue;
    line["currency"] = call.revenue.currency;
    line["network"] = call.revenue.network;
    line["unit"] = call.revenue.unit;
    // The key is left out when there is no placement, which keeps that case apart from an empty
    // one.
    if (call.revenue.placement) line["placement"] = *call.revenue.placement;
  }
  return line;
}

}  // namespace

AttributionService& AttributionService::Instance() {
  static AttributionService service;
  return service;
}

AttributionService::AttributionService() = default;

AttributionService::~AttributionService() { worker_.reset(); }

void AttributionService::Answer(std::function<void()> answer) {
  std::chrono::milliseconds latency;
  bool onMain;
  {
    // Copies the settings and creates the thread at first use, then releases the lock, because an
    // answer may call this service again.
    std::lock_guard lock(mutex_);
    latency = script_.latency;
    onMain = script_.answerOnMainThread;
    if (!worker_) worker_ = std::make_unique<ServiceThread>("[Attribution]");
  }
  worker_->Answer(std::move(answer), latency, onMain);
}

void AttributionService::Record(Call call) {
  std::lock_guard lock(mutex_);
  // Has to run before the move below. Both steps share one lock, so the file and calls_ keep the
  // same order.
  AppendJsonLine(folder_, "attribution.jsonl", ToJson(call));
  calls_.push_back(std::move(call));
}

void AttributionService::InitSdk(const AttributionConfig& config) { Record({"init", "", config, {}}); }

void AttributionService::GetGoogleAdId(std::function<void(std::string)> answer) {
  std::string id;
  {
    std::lock_guard lock(mutex_);
    id = script_.advertisingId;
  }
  Record({"advertising_id_request", "", {}, {}});
  Answer([answer = std::move(answer), id] {
    if (answer) answer(id);
  });
}

void AttributionService::GetAdid(std::function<void(std::string)> answer) {
  std::string id;
  {
    std::lock_guard lock(mutex_);
    if (script_.deviceIdAnswers.empty()) {
      id = script_.deviceId;
    } else {
      id = script_.deviceIdAnswers.front();
      // The answer is used up at the request, not at delivery. With answers ["a", "b"] and
      // deviceId "d", three requests get "a", "b" and "d".
      script_.deviceIdAnswers.pop_front();
    }
  }
  Record({"adid_request", "", {}, {}});
  Answer([answer = std::move(answer), id] {
    if (answer) answer(id);
  });
}

void AttributionService::TrackEvent(const std::string& eventToken) { Record({"event", eventToken, {}, {}}); }

// GCC 12 at -O3 takes the empty configuration's string in this temporary for uninitialized when
// it is destroyed after the move (a false report of its inlined string code).
ONELINE_GCC_FALSE_WARNING_BEGIN("-Wmaybe-uninitialized")
void AttributionService::TrackAdRevenue(const AdRevenueRecord& record) { Record({"ad_revenue", "", {}, record}); }
ONELINE_GCC_FALSE_WARNING_END

void AttributionService::SetScript(Script script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

void AttributionService::UseDataFolder(std::filesystem::path folder) {
  std::lock_guard lock(mutex_);
  // Set before the script is read, so the folder stays in use even when that file is missing or
  // invalid.
  folder_ = std::move(folder);
  std::ifstream in(folder_ / "attribution_script.json");
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError("[Attribution] attribution_script.json is not a JSON object; ignoring it");
    return;
  }
  // A key that is absent or not a string leaves the current value alone.
  if (auto it = j.find("advertisingId"); it != j.end() && it->is_string()) script_.advertisingId = it->get<std::string>();
  if (auto it = j.find("deviceId"); it != j.end() && it->is_string()) script_.deviceId = it->get<std::string>();
  if (auto it = j.find("deviceIdAnswers"); it != j.end() && it->is_array()) {
    for (auto& answer : *it) {
      // Added behind answers already queued by SetScript; a later SetScript replaces them all.
      if (answer.is_string()) script_.deviceIdAnswers.push_back(answer.get<std::string>());
    }
  }
}

std::vector<AttributionService::Call> AttributionService::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int AttributionService::initCount() const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& c : calls_) n += c.kind == "init";
  return n;
}

void AttributionService::WaitIdle() {
  WaitIdleOutside(mutex_, worker_);
}

void AttributionService::Reset() {
  // Must come before the lock: an answer still running may call back into this service and wait
  // for mutex_.
  StopOutside(mutex_, worker_);
  std::lock_guard lock(mutex_);
  script_ = Script{};
  folder_.clear();
  calls_.clear();
}

}  // namespace platform
