#include "sdk/core/event_queue.h"

#include <iterator>

namespace qev {

void EventQueue::Enqueue(EventItem item) {
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(item));
}

void EventQueue::EnqueueRange(std::vector<EventItem> items) {
  std::lock_guard lock(mutex_);
  items_.insert(items_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

std::optional<std::vector<EventItem>> EventQueue::TryTake(std::size_t n) {
  std::lock_guard lock(mutex_);
  if (n == 0 || items_.size() < n) return std::nullopt;
  std::vector<EventItem> batch(std::make_move_iterator(items_.begin()),
                               std::make_move_iterator(items_.begin() + static_cast<std::ptrdiff_t>(n)));
  items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(n));
  return batch;
}

std::vector<EventItem> EventQueue::TakeAll() {
  std::lock_guard lock(mutex_);
  std::vector<EventItem> batch(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()));
  items_.clear();
  return batch;
}

std::size_t EventQueue::Count() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void EventQueue::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

}  // namespace qev
