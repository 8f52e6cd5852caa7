#pragma once
// The latest records of one kind that a stand-in keeps (requests, logins, batches, ...): the oldest
// go once there are more than `limit` of them or, with a weight, once they weigh more than `budget`
// bytes together, and a record heavier than the whole budget is not kept at all, so memory stays
// bounded however long the server runs and whatever a client sends. Not locked: its owner's lock
// guards it.

#include <cstddef>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace backend {

template <class T>
class KeptRecords {
 public:
  static constexpr std::size_t kDefaultLimit = 4096;
  static constexpr std::size_t kDefaultBudget = 8u << 20;
  using Weight = std::function<std::size_t(const T&)>;

  explicit KeptRecords(std::size_t limit = kDefaultLimit, Weight weight = nullptr, std::size_t budget = kDefaultBudget)
      : limit_(limit > 0 ? limit : 1), budget_(budget), weight_(std::move(weight)) {}

  // False when the record weighs more than the budget and is left out.
  bool push_back(T value) {
    const std::size_t w = weight_ ? weight_(value) : 0;
    if (w > budget_) return false;
    items_.emplace_back(std::move(value), w);
    total_ += w;
    Trim();
    return true;
  }
  std::size_t budget() const { return budget_; }
  void SetLimit(std::size_t limit) {
    limit_ = limit > 0 ? limit : 1;
    Trim();
  }
  std::vector<T> Snapshot() const {
    std::vector<T> out;
    out.reserve(items_.size());
    for (const auto& item : items_) out.push_back(item.first);
    return out;
  }
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& item : items_) f(item.first);
  }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  void clear() {
    items_.clear();
    total_ = 0;
  }

 private:
  void Trim() {
    while (items_.size() > limit_ || total_ > budget_) {
      total_ -= items_.front().second;
      items_.pop_front();
    }
  }

  std::size_t limit_;
  std::size_t budget_;
  Weight weight_;
  std::size_t total_ = 0;
  std::deque<std::pair<T, std::size_t>> items_;
};

}  // namespace backend
