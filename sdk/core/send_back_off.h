#pragma once
// How long one event queue waits after a failed send before it sends again: 1 s after the first
// failure, doubling with each further one up to 60 s, each wait spread by up to a fifth either way
// (never above 60 s); a success ends it. Failures that land while the queue already waits belong to
// the same round and do not lengthen it.
//
// A send may end on any thread; it marks the outcome here at once (so that the other senders stop)
// and the main thread times the wait on the engine's real-time clock (manual in tests) when it
// applies the outcome. The triggers on the main thread ask Waiting before they wake a sender.

#include <atomic>
#include <random>

namespace qev {

class SendBackOff {
 public:
  static constexpr double kFirstSeconds = 1.0;
  static constexpr double kMaxSeconds = 60.0;
  static constexpr double kJitter = 0.2;

  // Any thread. True when the main thread must apply the outcome (ApplyFailure, ApplySuccess).
  bool MarkFailed();
  bool MarkSucceeded() const { return Armed(); }
  // Failures in a row so far: the next send is a lone probe.
  bool Armed() const { return armed_.load(std::memory_order_acquire); }
  // One probe at a time; false when another sender probes already.
  bool TryStartProbe() {
    bool expected = false;
    return probing_.compare_exchange_strong(expected, true, std::memory_order_acq_rel);
  }
  void EndProbe() { probing_.store(false, std::memory_order_release); }
  // Any thread: senders stop while this holds.
  bool Holding() const { return hold_.load(std::memory_order_acquire); }

  // Main thread.
  void ApplyFailure(double now);
  void ApplySuccess();
  // True while the queue must not send; lifts the hold once the wait is over.
  bool Waiting(double now);
  int failures() const { return failures_; }
  double until() const { return until_; }
  // The wait after the n-th failure in a row, before its spread.
  static double BaseSeconds(int failures);

 private:
  std::atomic<bool> hold_{false};
  std::atomic<bool> failurePending_{false};
  std::atomic<bool> armed_{false};
  std::atomic<bool> probing_{false};
  int failures_ = 0;
  double until_ = 0;
  std::minstd_rand random_{std::random_device{}()};
};

}  // namespace qev
