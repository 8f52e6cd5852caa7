/*
 * Answers dependency checks, fetches and activations through a ServiceThread, while events and
 * value lookups are handled directly on the caller's thread. Remote values move in two steps:
 * Fetch puts them in fetched_, and Activate copies them to active_, which GetValue reads before
 * defaults_. mutex_ guards this state and is not recursive, so callbacks run after it is released.
 * With a data folder set, fetches read a file there, and activated values and events are written
 * to it.
 */
#include "platform/analytics/analytics_service.h"

#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/log.h"
#include "platform/common/service_thread.h"

namespace platform {

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "UnavailableOther";
}

namespace {

// A missing file gives an empty map with ok true; ok turns false only when the text is not a JSON
// object. Values become text: 5 gives "5", 1.5 gives "1.5", true gives "true". Null, arrays and
// nested objects are skipped.
std::map<std::string, std::string> ReadMap(const std::filesystem::path& path, bool& ok) {
  std::map<std::string, std::string> out;
  ok = true;
  std::ifstream in(path);
  if (!in) return out;
  std::stringstream text;
  text << in.rdbuf();
  auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    ok = false;
    return out;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it->is_string()) out[it.key()] = it->get<std::string>();
    else if (it->is_number_integer()) out[it.key()] = std::to_string(it->get<long long>());
    else if (it->is_number() || it->is_boolean()) out[it.key()] = it->dump();
  }
  return out;
}

// Replaces the file whole; on any failure the previous file stays as it was.
void WriteMap(const std::filesystem::path& path, const std::map<std::string, std::string>& values) {
  nlohmann::json j = nlohmann::json::object();
  for (auto& [k, v] : values) j[k] = v;
  // The replace handler swaps invalid UTF-8 for a substitute character, where the default handler
  // would throw.
  const std::string text = j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const engine::DataFileResult written = engine::ReplaceDataFile(path, {bytes, text.size()});
  if (!written.ok()) engine::Debug::LogError("[Analytics] cannot write " + path.string() + ": " + written.error);
}

}  // namespace

AnalyticsService& AnalyticsService::Instance() {
  static AnalyticsService service;
  return service;
}

AnalyticsService::AnalyticsService() = default;

AnalyticsService::~AnalyticsService() { worker_.reset(); }

void AnalyticsService::Run(std::function<void()> task) {
  std::chrono::milliseconds latency;
  bool onMain;
  {
    std::lock_guard lock(mutex_);
    latency = script_.latency;
    onMain = script_.answerOnMainThread;
    if (!worker_) worker_ = std::make_unique<ServiceThread>("[Analytics]");
  }
  // Called with mutex_ released, since the Fetch and Activate tasks lock it themselves.
  worker_->Answer(std::move(task), latency, onMain);
}

void AnalyticsService::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  DependencyStatus status;
  {
    std::lock_guard lock(mutex_);
    // Read at the time of the call, unlike in Fetch, which reads the script when its task runs.
    status = script_.dependency;
  }
  Run([status, done = std::move(done)] {
    if (done) done(status);
  });
}

void AnalyticsService::SetDefaults(const std::map<std::string, int64_t>& defaults) {
  std::lock_guard lock(mutex_);
  // Merges into the earlier defaults: a key given again is overwritten, the others stay.
  for (auto& [k, v] : defaults) defaults_[k] = std::to_string(v);
}

void AnalyticsService::Fetch(std::chrono::seconds cacheAge, std::function<void()> done) {
  (void)cacheAge;  // the stand-in always asks its server
  Run([this, done = std::move(done)] {
    {
      std::lock_guard lock(mutex_);
      ++fetchCount_;
      if (!folder_.empty()) {
        auto path = folder_ / "remote_config.json";
        // Seeds the file with the defaults known when the task runs, so SetDefaults has to come
        // before the first Fetch for them to be in it.
        if (!std::filesystem::exists(path)) WriteMap(path, defaults_);
        bool ok = true;
        auto values = ReadMap(path, ok);
        if (!ok) engine::Debug::LogError("[Analytics] " + path.string() + " is not a JSON object; the fetch fails");
        // The file overrides the script: both the remote values and the outcome given to SetScript
        // are replaced.
        script_.remote = values;
        script_.fetchSucceeds = ok;
      }
      if (script_.fetchSucceeds) {
        fetched_ = script_.remote;
        hasFetched_ = true;
        lastFetch_ = LastFetchStatus::Success;
      } else {
        // fetched_ and hasFetched_ stay untouched, so an earlier fetch not yet activated can still
        // be activated.
        lastFetch_ = LastFetchStatus::Failure;
      }
    }
    if (done) done();
  });
}

void AnalyticsService::Activate(std::function<void(bool)> done) {
  Run([this, done = std::move(done)] {
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      if (hasFetched_) {
        // Compared before the copy. The whole map is replaced, so a key the server dropped falls
        // back to its default. With active {a: 1} and fetched {a: 2}, done gets true; activating
        // again without a new fetch gives false.
        changed = active_ != fetched_;
        active_ = fetched_;
        hasFetched_ = false;
        Persist();
      }
    }
    if (done) done(changed);
  });
}

LastFetchStatus AnalyticsService::lastFetchStatus() const {
  std::lock_guard lock(mutex_);
  return lastFetch_;
}

std::string AnalyticsService::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return "";
}

void AnalyticsService::LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters) {
  std::lock_guard lock(mutex_);
  if (!folder_.empty()) {
    nlohmann::ordered_json line;
    line["event"] = name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (auto& p : parameters) {
      if (auto* s = std::get_if<std::string>(&p.value)) params[p.name] = *s;
      else params[p.name] = std::get<double>(p.value);
    }
    line["parameters"] = std::move(params);
    AppendJsonLine(folder_, "analytics_events.jsonl", line);
  }
  // Moves the parameters away, so the JSON line has to be built before this.
  events_.push_back({name, std::move(parameters)});
}

void AnalyticsService::SetScript(Script script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

void AnalyticsService::UseDataFolder(std::filesystem::path folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
  bool ok = true;
  auto stored = ReadMap(folder_ / "remote_config_active.json", ok);
  if (!ok) engine::Debug::LogError("[Analytics] the stored remote configuration is corrupt; ignoring it");
  // Replaces whatever was active, with an empty map when the file is missing or corrupt.
  active_ = stored;
}

// The caller must hold mutex_; this method does not take it.
void AnalyticsService::Persist() const {
  if (!folder_.empty()) WriteMap(folder_ / "remote_config_active.json", active_);
}

std::vector<LoggedEvent> AnalyticsService::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

int AnalyticsService::fetchCount() const {
  std::lock_guard lock(mutex_);
  return fetchCount_;
}

void AnalyticsService::WaitIdle() {
  WaitIdleOutside(mutex_, worker_);
}

void AnalyticsService::Reset() {
  // Stopped first and without holding mutex_: a running task may be waiting for that lock, and one
  // finishing later would write into the cleared state.
  StopOutside(mutex_, worker_);
  std::lock_guard lock(mutex_);
  script_ = Script{};
  folder_.clear();
  defaults_.clear();
  fetched_.clear();
  active_.clear();
  hasFetched_ = false;
  lastFetch_ = LastFetchStatus::Pending;
  events_.clear();
  fetchCount_ = 0;
}

}  // namespace platform
