#pragma once
// Stand-in for the analytics and remote-configuration SDK: dependency check, in-app defaults,
// fetch with a cache age, activation, last fetch status, values by key, and event logging with
// text and double parameters. Like the real SDK it answers on its own thread.
//
// In tests it is scripted (SetScript: dependency status, fetch outcome, latency, remote values)
// and keeps a record of every call. In a normal run (UseDataFolder) the remote values come from
// "remote_config.json" in the data folder (written with the in-app defaults when missing), the
// activated values persist in "remote_config_active.json", and every logged event is appended as
// a JSON line to "analytics_events.jsonl".

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

namespace platform {

class ServiceThread;

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdaterequired,
  UnavailableOther,
};
const char* ToString(DependencyStatus status);

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };

using ParameterValue = std::variant<std::string, double>;
struct AnalyticsParameter {
  std::string name;
  ParameterValue value;
};

struct LoggedEvent {
  std::string name;
  std::vector<AnalyticsParameter> parameters;
};

class AnalyticsService {
 public:
  struct Script {
    DependencyStatus dependency = DependencyStatus::Available;
    bool fetchSucceeds = true;
    std::chrono::milliseconds latency{0};        // before each asynchronous answer
    std::map<std::string, std::string> remote;   // what the server holds
    bool answerOnMainThread = false;             // hand answers to the engine's main-thread queue
  };

  static AnalyticsService& Instance();

  // SDK side. `done` runs on the service's thread (or the main thread when scripted so).
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done);
  void SetDefaults(const std::map<std::string, int64_t>& defaults);
  void Fetch(std::chrono::seconds cacheAge, std::function<void()> done);
  void Activate(std::function<void(bool changed)> done = {});
  LastFetchStatus lastFetchStatus() const;
  // The active value, else the in-app default, as text; "" when the key has neither.
  std::string GetValue(const std::string& key) const;
  void LogEvent(const std::string& name, std::vector<AnalyticsParameter> parameters = {});

  // Test and desktop side.
  void SetScript(Script script);
  void UseDataFolder(std::filesystem::path folder);
  std::vector<LoggedEvent> events() const;
  int fetchCount() const;
  // Waits until every answer already asked for has been delivered (tests).
  void WaitIdle();
  // Joins the service thread and forgets everything, scripts and stored values included.
  void Reset();

  ~AnalyticsService();

 private:
  AnalyticsService();
  void Run(std::function<void()> task);
  void Persist() const;

  mutable std::mutex mutex_;
  Script script_;
  std::filesystem::path folder_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  bool hasFetched_ = false;
  LastFetchStatus lastFetch_ = LastFetchStatus::Pending;
  std::vector<LoggedEvent> events_;
  int fetchCount_ = 0;
  std::unique_ptr<ServiceThread> worker_;
};

}  // namespace platform
