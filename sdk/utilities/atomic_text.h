#pragma once
// A text that one thread may replace while others read it: every read sees one whole value.

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace qev {

class AtomicText {
 public:
  explicit AtomicText(std::string value = {}) : empty_(value.empty()), value_(std::make_shared<const std::string>(std::move(value))) {}
  AtomicText(const AtomicText&) = delete;
  AtomicText& operator=(const AtomicText&) = delete;

  std::string Get() const {
    std::lock_guard lock(mutex_);
    return *value_;
  }
  // Without a copy or a lock.
  bool empty() const { return empty_.load(std::memory_order_acquire); }
  void Set(std::string value) {
    const bool isEmpty = value.empty();
    auto next = std::make_shared<const std::string>(std::move(value));
    std::lock_guard lock(mutex_);
    value_.swap(next);
    empty_.store(isEmpty, std::memory_order_release);
  }
  AtomicText& operator=(std::string value) {
    Set(std::move(value));
    return *this;
  }
  operator std::string() const { return Get(); }

 private:
  mutable std::mutex mutex_;
  std::atomic<bool> empty_;
  std::shared_ptr<const std::string> value_;
};

}  // namespace qev
