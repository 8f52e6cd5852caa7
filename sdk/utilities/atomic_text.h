#pragma once
// A text that one thread may replace while others read it: every read sees one whole value.

#include <memory>
#include <mutex>
#include <string>

namespace qev {

class AtomicText {
 public:
  explicit AtomicText(std::string value = {}) : value_(std::make_shared<const std::string>(std::move(value))) {}
  AtomicText(const AtomicText&) = delete;
  AtomicText& operator=(const AtomicText&) = delete;

  std::string Get() const {
    std::lock_guard lock(mutex_);
    return *value_;
  }
  void Set(std::string value) {
    auto next = std::make_shared<const std::string>(std::move(value));
    std::lock_guard lock(mutex_);
    value_.swap(next);
  }
  AtomicText& operator=(std::string value) {
    Set(std::move(value));
    return *this;
  }
  operator std::string() const { return Get(); }

 private:
  mutable std::mutex mutex_;
  std::shared_ptr<const std::string> value_;
};

}  // namespace qev
