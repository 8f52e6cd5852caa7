#include "sdk/core/background_senders.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace qev {

BackgroundSenders::BackgroundSenders(std::size_t maxThreads) : maxThreads_(std::max<std::size_t>(1, maxThreads)) {}

BackgroundSenders::~BackgroundSenders() { Shutdown(); }

bool BackgroundSenders::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    if (!stopping_) {
      jobs_.push_back(std::move(job));
      if (waitingThreads_ < jobs_.size() && threads_.size() < maxThreads_) {
        threads_.emplace_back([this] { Work(); });
        peak_ = std::max(peak_, threads_.size());
      }
      wake_.notify_one();
      return true;
    }
  }
  if (job.cancel) job.cancel();
  return false;
}

void BackgroundSenders::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++waitingThreads_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --waitingThreads_;
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    ++running_;
    lock.unlock();
    try {
      if (job.run) job.run();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("[QEV] background send failed: ") + e.what());
    } catch (...) {
      engine::Debug::LogError("[QEV] background send failed");
    }
    lock.lock();
    --running_;
    if (running_ == 0 && jobs_.empty()) idle_.notify_all();
  }
}

void BackgroundSenders::Shutdown() {
  std::deque<Job> left;
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    left.swap(jobs_);
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (Job& job : left) {
    if (job.cancel) job.cancel();
  }
  for (std::thread& thread : threads) thread.join();
  idle_.notify_all();
}

void BackgroundSenders::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return (running_ == 0 && jobs_.empty()) || stopping_; });
}

std::size_t BackgroundSenders::threadCount() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

std::size_t BackgroundSenders::peakThreadCount() const {
  std::lock_guard lock(mutex_);
  return peak_;
}

}  // namespace qev
