#pragma once
// The threads that post event batches off the main thread: at most `maxThreads`, started on demand.
// Work comes as lanes, one per event queue: a lane that is woken is worked by every free thread,
// each taking its own batch from the queue at the moment it sends, until the lane reports that
// nothing more can leave. Batches therefore wait in their queue, not in the senders, and a burst
// costs no more than its events. Single jobs (the pause drain) run on the next free thread.
// Shutdown calls the abort hook (which ends the sends in flight), drops the jobs not started and
// joins every thread.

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
  enum class Step {
    Sent,     // one batch went out (or failed and went back); try again
    Empty,    // nothing to take for now
    Blocked,  // sending must wait (back-off, re-login, shutdown): stop until the next wake
  };
  using Lane = std::size_t;

  explicit BackgroundSenders(std::size_t maxThreads = 4);
  ~BackgroundSenders();
  BackgroundSenders(const BackgroundSenders&) = delete;
  BackgroundSenders& operator=(const BackgroundSenders&) = delete;

  // Before any Wake.
  Lane AddLane(std::function<Step()> sendOne);
  void SetAbort(std::function<void()> abort);
  // Has the lane worked from now on; cheap when it is already being worked.
  void Wake(Lane lane);
  // False (and nothing runs) after shutdown.
  bool Post(std::function<void()> job);
  void Shutdown();
  bool stopping() const;

  // Waits until no lane is being worked and no job is waiting or running.
  void WaitIdle();
  std::size_t threadCount() const;
  std::size_t peakThreadCount() const;
  std::size_t maxThreads() const { return maxThreads_; }

 private:
  struct LaneState {
    std::function<Step()> sendOne;
    bool wanted = false;
    std::size_t generation = 0;
  };
  void Work();
  bool HasWork() const;
  void StartThreadOrNotify();

  const std::size_t maxThreads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<LaneState> lanes_;
  std::deque<std::function<void()>> jobs_;
  std::function<void()> abort_;
  std::vector<std::thread> threads_;
  std::size_t waitingThreads_ = 0;
  std::size_t running_ = 0;
  std::size_t peak_ = 0;
  bool stopping_ = false;
};

}  // namespace qev
