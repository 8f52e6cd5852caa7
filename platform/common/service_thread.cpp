/*
 * Runs queued callbacks one after another on a worker thread, and appends JSON lines to a record
 * file. Answer wraps the delay and the choice of thread into one task, Loop takes tasks from the
 * front, and mutex_ guards the queue and the flags that shutdown and WaitIdle depend on.
 */
#include "platform/common/service_thread.h"

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace platform {

// thread_ is declared last, so the members Loop uses exist before it starts.
ServiceThread::ServiceThread(std::string tag) : tag_(std::move(tag)), thread_([this] { Loop(); }) {}

ServiceThread::~ServiceThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ServiceThread::Answer(std::function<void()> answer, std::chrono::milliseconds latency, bool onMain) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back([latency, onMain, answer = std::move(answer)]() mutable {
      // The sleep holds up the queue, so delays add up: two answers of 100 ms run at about 100 and
      // 200 ms.
      if (latency.count() > 0) std::this_thread::sleep_for(latency);
      if (onMain) engine::MainThread::Post(std::move(answer));
      else answer();
    });
  }
  wake_.notify_one();
}

void ServiceThread::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return tasks_.empty() && !busy_; });
}

void ServiceThread::Loop() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
      if (tasks_.empty()) return;  // stopping with nothing left
      task = std::move(tasks_.front());
      tasks_.pop_front();
      // Set under the same lock as the pop, or WaitIdle could see an empty queue while a task is
      // still to run.
      busy_ = true;
    }
    try {
      task();
    } catch (const std::exception& e) {
      engine::Debug::LogError(tag_ + " a callback failed: " + e.what());
    }
    {
      std::lock_guard lock(mutex_);
      busy_ = false;
    }
    idle_.notify_all();
  }
}

void WaitIdleOutside(std::mutex& lock, const std::unique_ptr<ServiceThread>& worker) {
  ServiceThread* w;
  {
    std::lock_guard guard(lock);
    w = worker.get();
  }
  if (w) w->WaitIdle();
}

void StopOutside(std::mutex& lock, std::unique_ptr<ServiceThread>& worker) {
  // Declared outside the guarded block, so the join in its destructor happens after the lock is
  // released.
  std::unique_ptr<ServiceThread> stopping;
  {
    std::lock_guard guard(lock);
    stopping = std::move(worker);
  }
}

void AppendJsonLine(const std::filesystem::path& folder, const std::string& file, const nlohmann::ordered_json& line) {
  if (folder.empty()) return;
  std::ofstream out(folder / file, std::ios::app);
  out << line.dump() << '\n';
  if (!out) engine::Debug::LogError("cannot append to " + (folder / file).string());
}

}  // namespace platform
