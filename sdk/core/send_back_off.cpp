#include "sdk/core/send_back_off.h"

#include <algorithm>
#include <cmath>

namespace qev {

double SendBackOff::BaseSeconds(int failures) {
  if (failures <= 0) return 0;
  return std::min(kMaxSeconds, kFirstSeconds * std::ldexp(1.0, std::min(failures, 16) - 1));
}

bool SendBackOff::MarkFailed() {
  hold_.store(true, std::memory_order_release);
  return !failurePending_.exchange(true, std::memory_order_acq_rel);
}

void SendBackOff::ApplyFailure(double now) {
  failurePending_.store(false, std::memory_order_release);
  hold_.store(true, std::memory_order_release);
  if (now < until_) return;
  ++failures_;
  armed_.store(true, std::memory_order_release);
  std::uniform_real_distribution<double> spread(1.0 - kJitter, 1.0 + kJitter);
  until_ = now + std::min(kMaxSeconds, BaseSeconds(failures_) * spread(random_));
}

void SendBackOff::ApplySuccess() {
  failures_ = 0;
  until_ = 0;
  armed_.store(false, std::memory_order_release);
  if (!failurePending_.load(std::memory_order_acquire)) hold_.store(false, std::memory_order_release);
}

bool SendBackOff::Waiting(double now) {
  if (!hold_.load(std::memory_order_acquire)) return false;
  if (failurePending_.load(std::memory_order_acquire) || now < until_) return true;
  hold_.store(false, std::memory_order_release);
  return false;
}

}  // namespace qev
