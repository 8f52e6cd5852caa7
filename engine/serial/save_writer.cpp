/*
 * Replaces save files on one worker thread, started by the first Submit. Submit queues jobs under
 * mutex_; Run takes them from the front and does the file work and the callback with the mutex
 * released, so callers can go on queueing. busy_ covers a job that has left the queue but is not
 * finished, which WaitIdle must also wait for.
 */
#include "engine/serial/save_writer.h"

#include <system_error>

namespace engine::serial {

SaveWriter& SaveWriter::Instance() {
  static SaveWriter writer;
  return writer;
}

SaveWriter::~SaveWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // Held jobs would never drain, and the join below would not return.
    held_ = false;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SaveWriter::Submit(std::filesystem::path path, std::vector<std::uint8_t> bytes, ReplaceOptions options, Done done) {
  {
    std::lock_guard lock(mutex_);
    // A running job has already left jobs_ and is not dropped; the newer one follows it.
    std::erase_if(jobs_, [&](const Job& job) { return job.path == path; });
    jobs_.push_back({std::move(path), std::move(bytes), std::move(options), std::move(done)});
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  wake_.notify_one();
}

void SaveWriter::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return (jobs_.empty() || held_) && !busy_; });
}

void SaveWriter::SetHeld(bool held) {
  {
    std::lock_guard lock(mutex_);
    held_ = held;
  }
  wake_.notify_all();
  idle_.notify_all();
}

std::size_t SaveWriter::pendingCount() const {
  std::lock_guard lock(mutex_);
  return jobs_.size();
}

void SaveWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return (!jobs_.empty() && !held_) || (stopping_ && jobs_.empty()); });
    if (jobs_.empty()) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    std::error_code ec;
    // Asked before the replacement, which may itself create the file.
    const bool existed = std::filesystem::exists(job.path, ec);
    const DataFileResult result = ReplaceDataFile(job.path, job.bytes, job.options);
    try {
      if (job.done) job.done(result, existed);
    } catch (...) {
      // A failing report must not end the writer; the file itself is written or not as told.
    }
    // Frees the bytes and the callback's captures outside the lock, before WaitIdle can return.
    job = {};
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

}  // namespace engine::serial
