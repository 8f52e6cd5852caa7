#pragma once
// An unbounded FIFO of analytics events, safe for any thread. Taking a batch is one step: a reader
// gets exactly n events or none, and a failed batch goes back to the tail whole, in its order.

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

#include "sdk/models/event_item.h"

namespace qev {

class EventQueue {
 public:
  void Enqueue(EventItem item);
  // Appends the events at the tail, in order, with nothing interleaved.
  void EnqueueRange(std::vector<EventItem> items);
  // The first n events when at least n (n > 0) are queued; nothing otherwise.
  std::optional<std::vector<EventItem>> TryTake(std::size_t n);
  // Every queued event, in order.
  std::vector<EventItem> TakeAll();
  std::size_t Count() const;
  bool IsEmpty() const { return Count() == 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<EventItem> items_;
};

}  // namespace qev
