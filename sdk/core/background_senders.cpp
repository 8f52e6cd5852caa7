/*
 * Runs queued jobs and repeating send lanes on a small pool of threads that grows on demand up to
 * a limit. Each lane keeps a wanted flag and a wake count in one atomic value, so waking a busy
 * lane needs no lock. Threads sleep on one condition variable, take jobs before lanes, and release
 * the lock while they run outside code. All lanes must be added before the first wake.
 */
#include "sdk/core/background_senders.h"

#include <algorithm>
#include <exception>

#include "engine/core/log.h"

namespace qev {
namespace {

// An exception leaving a thread's function would end the process, so it is logged here and turned
// into the given failure value.
template <class F>
auto Guarded(F&& f, decltype(f()) failed) -> decltype(f()) {
  try {
    return f();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[QEV] background send failed: ") + e.what());
  } catch (...) {
    engine::Debug::LogError("[QEV] background send failed");
  }
  return failed;
}

}  // namespace

// A limit of 0 becomes 1, since otherwise nothing would ever run.
BackgroundSenders::BackgroundSenders(std::size_t maxThreads) : maxThreads_(std::max<std::size_t>(1, maxThreads)) {}

BackgroundSenders::~BackgroundSenders() { Shutdown(); }

BackgroundSenders::Lane BackgroundSenders::AddLane(std::function<Step()> sendOne) {
  std::lock_guard lock(mutex_);
  lanes_.emplace_back(std::move(sendOne));
  return lanes_.size() - 1;
}

void BackgroundSenders::SetAbort(std::function<void()> abort) {
  std::lock_guard lock(mutex_);
  abort_ = std::move(abort);
}

// Called with the lock held, when there is work for one more thread.
void BackgroundSenders::StartThreadOrNotify() {
  // With every thread busy and the limit reached nothing is done: a thread checks for work again
  // before it sleeps.
  if (waitingThreads_ > 0) {
    wake_.notify_one();
  } else if (threads_.size() < maxThreads_) {
    threads_.emplace_back([this] { Work(); });
    peak_ = std::max(peak_, threads_.size());
  }
}

void BackgroundSenders::Wake(Lane lane) {
  // Lanes are all added before the first wake, so the list does not change under this read.
  if (lane >= lanes_.size()) return;
  LaneState& state = lanes_[lane];
  const std::uint64_t before = state.state.fetch_add(kOneWake, std::memory_order_acq_rel);
  // A thread works the lane or is on its way: the new count tells it to look again.
  if ((before & kWanted) != 0) return;
  // The flag is set under the lock so that no thread can check for work, miss it and then sleep
  // through the notification.
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  state.state.fetch_or(kWanted, std::memory_order_acq_rel);
  StartThreadOrNotify();
}

void BackgroundSenders::AddHelper() {
  std::lock_guard lock(mutex_);
  if (!stopping_) StartThreadOrNotify();
}

bool BackgroundSenders::Post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (stopping_) return false;
  jobs_.push_back(std::move(job));
  StartThreadOrNotify();
  return true;
}

bool BackgroundSenders::HasWork() const {
  return !jobs_.empty() || std::any_of(lanes_.begin(), lanes_.end(), [](const LaneState& lane) { return lane.wanted(); });
}

// Called with the lock held; works the lane until it has nothing more for now.
void BackgroundSenders::WorkLane(LaneState& lane, std::unique_lock<std::mutex>& lock) {
  while (!stopping_ && lane.wanted()) {
    // Read before sending, so a wake that arrives during the send shows up as a changed count.
    // Several threads may work one lane at once, so sendOne has to allow parallel calls.
    const std::uint64_t seen = lane.state.load(std::memory_order_acquire);
    lock.unlock();
    const Step step = Guarded(lane.sendOne, Step::Blocked);
    lock.lock();
    if (step == Step::Blocked) {
      // A blocked lane rests even if a wake came during the send; it takes a later wake to resume
      // it.
      lane.state.fetch_and(~kWanted, std::memory_order_acq_rel);
    } else if (step == Step::Empty) {
      // Fails when a wake came while this thread found nothing: new events, so look again.
      std::uint64_t expected = seen | kWanted;
      lane.state.compare_exchange_strong(expected, seen & ~kWanted, std::memory_order_acq_rel);
    }
  }
}

void BackgroundSenders::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++waitingThreads_;
    wake_.wait(lock, [this] { return stopping_ || HasWork(); });
    --waitingThreads_;
    if (stopping_) return;
    ++running_;
    if (!jobs_.empty()) {
      std::function<void()> job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      // Runs without the lock, so a job may post further jobs. The 0 is there because Guarded
      // needs a value to return.
      Guarded([&] { job(); return 0; }, 0);
      lock.lock();
    } else {
      const auto wanted = std::find_if(lanes_.begin(), lanes_.end(), [](const LaneState& lane) { return lane.wanted(); });
      if (wanted != lanes_.end()) WorkLane(*wanted, lock);
    }
    --running_;
    if (running_ == 0 && !HasWork()) idle_.notify_all();
  }
}

// Drops queued jobs but waits for running ones. It must not be called from a pool thread, which
// would then join itself.
void BackgroundSenders::Shutdown() {
  std::vector<std::thread> threads;
  std::function<void()> abort;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
    for (LaneState& lane : lanes_) lane.state.fetch_and(~kWanted, std::memory_order_acq_rel);
    // Taking the threads out under the lock leaves a second call, such as the destructor's,
    // nothing to join.
    threads.swap(threads_);
    abort = abort_;
  }
  wake_.notify_all();
  // Comes before the joins so that sends in progress can be cut short, and outside the lock, which
  // the threads need to finish.
  if (abort) abort();
  for (std::thread& thread : threads) thread.join();
  idle_.notify_all();
}

bool BackgroundSenders::stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}

void BackgroundSenders::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return IdleLocked(); });
}

bool BackgroundSenders::WaitIdleFor(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, bound, [this] { return IdleLocked(); });
}

// Gives 0 after Shutdown, while the peak count keeps its value.
std::size_t BackgroundSenders::threadCount() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

std::size_t BackgroundSenders::peakThreadCount() const {
  std::lock_guard lock(mutex_);
  return peak_;
}

}  // namespace qev
