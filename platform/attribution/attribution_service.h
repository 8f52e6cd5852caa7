#pragma once
// Stand-in for the attribution SDK: configure and start, the advertising id and the attribution
// device id (asynchronous answers, on the service's thread like the real SDK), tracked events and
// ad-revenue records.
//
// In tests it is scripted (SetScript: ids, the device-id answers in turn, latency, answering on the
// main thread) and keeps a record of every call. In a normal run (UseDataFolder) every call is also
// appended as a JSON line to "attribution.jsonl" in the data folder, and an optional
// "attribution_script.json" there gives the ids.

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ServiceThread;

enum class AttributionEnvironment { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel { Verbose = 0, Debug, Info, Warn, Error, Assert, Suppress };

struct AttributionConfig {
  std::string appToken;
  AttributionEnvironment environment = AttributionEnvironment::Sandbox;
  AttributionLogLevel logLevel = AttributionLogLevel::Info;
  bool sendInBackground = false;
  bool adServicesReading = false;
};

// One paid impression as the attribution service records it.
struct AdRevenueRecord {
  std::string source;
  double revenue = 0;
  std::string currency;
  std::string network;
  std::string unit;
  std::optional<std::string> placement;  // absent when the impression had none
};

class AttributionService {
 public:
  struct Script {
    std::string advertisingId = "00000000-0000-4000-8000-000000000000";
    // The device-id answers in turn; once used up, every later answer is `deviceId`.
    std::deque<std::string> deviceIdAnswers;
    std::string deviceId = "standin-device-id";
    std::chrono::milliseconds latency{0};
    bool answerOnMainThread = false;
  };

  // A call as it was recorded: its kind ("init", "adid_request", "event", "ad_revenue", ...) and
  // the record or token it carried.
  struct Call {
    std::string kind;
    std::string token;
    AttributionConfig config;
    AdRevenueRecord revenue;
  };

  static AttributionService& Instance();

  // SDK side. Answers run on the service's thread (or the main thread when scripted so).
  void InitSdk(const AttributionConfig& config);
  void GetGoogleAdId(std::function<void(std::string)> answer);
  void GetAdid(std::function<void(std::string)> answer);
  void TrackEvent(const std::string& eventToken);
  void TrackAdRevenue(const AdRevenueRecord& record);

  // Test and desktop side.
  void SetScript(Script script);
  void UseDataFolder(std::filesystem::path folder);
  std::vector<Call> calls() const;
  int initCount() const;
  void WaitIdle();
  // Joins the service thread and forgets everything.
  void Reset();

  ~AttributionService();

 private:
  AttributionService();
  void Answer(std::function<void()> answer);
  void Record(Call call);

  mutable std::mutex mutex_;
  Script script_;
  std::filesystem::path folder_;
  std::vector<Call> calls_;
  std::unique_ptr<ServiceThread> worker_;
};

}  // namespace platform
