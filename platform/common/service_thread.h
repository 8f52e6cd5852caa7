#pragma once
// The thread a stand-in service answers on, as the real SDKs do: answers run in order, each after the
// scripted latency, on this thread or handed to the engine's main-thread queue. Also the JSON-lines
// record every stand-in keeps in the data folder.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

namespace platform {

class ServiceThread {
 public:
  // `tag` prefixes the error line of an answer that throws ("[Analytics]").
  explicit ServiceThread(std::string tag);
  // Runs the answers already queued, then joins.
  ~ServiceThread();
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;

  // Queues `answer`; after `latency` it runs here, or is posted to the main thread when `onMain`.
  void Answer(std::function<void()> answer, std::chrono::milliseconds latency = {}, bool onMain = false);
  // Waits until every queued answer has run (or has been posted to the main thread).
  void WaitIdle();

 private:
  void Loop();

  std::string tag_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

// For a stand-in that keeps its worker under its own lock: waits for the worker, or stops it (after
// the answers already queued have run), outside that lock, since those answers may take the lock.
void WaitIdleOutside(std::mutex& lock, const std::unique_ptr<ServiceThread>& worker);
void StopOutside(std::mutex& lock, std::unique_ptr<ServiceThread>& worker);

// Appends one JSON line to `folder`/`file`; nothing when `folder` is empty.
void AppendJsonLine(const std::filesystem::path& folder, const std::string& file, const nlohmann::ordered_json& line);

}  // namespace platform
