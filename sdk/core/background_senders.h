#pragma once
// The threads that post event batches off the main thread: at most `maxThreads` at once, started on
// demand; a burst of batches waits in line for them. Shutdown lets running sends end (each is bounded
// by its time-out), hands the batches still waiting to their cancel step, and joins every thread.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qev {

class BackgroundSenders {
 public:
  struct Job {
    std::function<void()> run;
    std::function<void()> cancel;  // runs instead when the senders shut down first
  };

  explicit BackgroundSenders(std::size_t maxThreads = 4);
  ~BackgroundSenders();
  BackgroundSenders(const BackgroundSenders&) = delete;
  BackgroundSenders& operator=(const BackgroundSenders&) = delete;

  // False (and the job cancelled at once) after shutdown.
  bool Post(Job job);
  void Shutdown();

  // Waits until no job is waiting or running.
  void WaitIdle();
  std::size_t threadCount() const;
  std::size_t peakThreadCount() const;
  std::size_t maxThreads() const { return maxThreads_; }

 private:
  void Work();

  const std::size_t maxThreads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::vector<std::thread> threads_;
  std::size_t waitingThreads_ = 0;
  std::size_t running_ = 0;
  std::size_t peak_ = 0;
  bool stopping_ = false;
};

}  // namespace qev
