#pragma once
// The threads that post event batches off the main thread: at most `maxThreads`, started on demand.
// Work comes as lanes, one per event queue: a woken lane is worked by one thread, which calls in
// another (AddHelper, up to the bound) whenever it finds more waiting than it takes at once; each
// takes its own batches from the queue at the moment it sends, until the lane reports that nothing
// more can leave. Batches therefore wait in their queue, not in the senders, and a burst
// costs no more than its events. Single jobs (the pause drain) run on the next free thread.
// Shutdown calls the abort hook (which ends the sends in flight), drops the jobs not started and
// joins every thread.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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
  // Has the lane worked from now on. Takes no lock and wakes no thread when the lane is being
  // worked already: the common case while a burst is logged.
  void Wake(Lane lane);
  // From a lane's work: one more thread (a waiting one, or a new one up to the bound) joins the
  // wanted lanes.
  void AddHelper();
  // False (and nothing runs) after shutdown.
  bool Post(std::function<void()> job);
  void Shutdown();
  bool stopping() const;

  // Waits until no lane is being worked and no job is waiting or running.
  void WaitIdle();
  // The same for at most `bound`; false when work was left.
  bool WaitIdleFor(std::chrono::milliseconds bound);
  std::size_t threadCount() const;
  std::size_t peakThreadCount() const;
  std::size_t maxThreads() const { return maxThreads_; }

 private:
  // A lane's state is one word: the wanted bit and, above it, a count of wakes. A thread that found
  // the lane empty clears the bit only if no wake came since it looked.
  static constexpr std::uint64_t kWanted = 1;
  static constexpr std::uint64_t kOneWake = 2;
  struct LaneState {
    explicit LaneState(std::function<Step()> send) : sendOne(std::move(send)) {}
    std::function<Step()> sendOne;
    std::atomic<std::uint64_t> state{0};
    bool wanted() const { return (state.load(std::memory_order_acquire) & kWanted) != 0; }
  };
  void Work();
  bool HasWork() const;
  // Nothing running or waiting, or stopping (the lock held).
  bool IdleLocked() const { return (running_ == 0 && !HasWork()) || stopping_; }
  void StartThreadOrNotify();
  void WorkLane(LaneState& lane, std::unique_lock<std::mutex>& lock);

  const std::size_t maxThreads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<LaneState> lanes_;
  std::deque<std::function<void()>> jobs_;
  std::function<void()> abort_;
  std::vector<std::thread> threads_;
  std::size_t waitingThreads_ = 0;
  std::size_t running_ = 0;
  std::size_t peak_ = 0;
  bool stopping_ = false;
};

}  // namespace qev
