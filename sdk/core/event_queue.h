#pragma once
// An unbounded FIFO of analytics events, safe for any thread. Taking a batch is one step: a reader
// gets exactly n events or none, and a failed batch goes back to the tail whole, in its order.
// Events are held in their wire form (one MessagePack [eventName, parameters] array each), which
// is far smaller than the record and is what a batch body is made of.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/models/event_item.h"

namespace qev {

class EventQueue {
 public:
  // One event in its wire form.
  using Packed = std::string;

  static Packed Pack(const EventItem& item);
  // Absent when the bytes are no packed event.
  static std::optional<EventItem> Unpack(const Packed& packed);
  // The MessagePack array of the packed events: the body of one batch.
  static std::vector<std::uint8_t> BatchBody(const std::vector<Packed>& events);

  // Returns the number of events queued after it.
  std::size_t Enqueue(const EventItem& item);
  // Appends the events at the tail, in order, with nothing interleaved.
  void EnqueueRange(const std::vector<EventItem>& items);
  void EnqueuePackedRange(std::vector<Packed> items);
  // The first n events when at least n (n > 0) are queued; nothing otherwise.
  std::optional<std::vector<EventItem>> TryTake(std::size_t n);
  std::optional<std::vector<Packed>> TryTakePacked(std::size_t n);
  // Every queued event, in order.
  std::vector<EventItem> TakeAll();
  std::vector<Packed> TakeAllPacked();
  std::size_t Count() const;
  bool IsEmpty() const { return Count() == 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::deque<Packed> items_;
};

}  // namespace qev
