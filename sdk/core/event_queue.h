#pragma once
// An unbounded FIFO of analytics events, safe for any thread. Taking a batch is one step: a reader
// gets exactly n events or none, and a failed batch goes back to the tail whole, in its order.
// Events are held in their wire form (one MessagePack [eventName, parameters] array each), which
// is far smaller than the record and is what a batch body is made of. The queue keeps them in one
// buffer: logging an event allocates nothing once the buffer has grown, and a taken batch is a copy
// that belongs to the taker, so nothing allocated on one thread is freed on another.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/models/event_item.h"

namespace qev {

// Events in their wire form, one after another: a taken batch, or events to put back.
class PackedEvents {
 public:
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  void Add(const EventItem& item);
  // The MessagePack array of the events: the body of one batch.
  std::vector<std::uint8_t> Body() const;
  // The events that can be read back; an unreadable one is logged and left out.
  std::vector<EventItem> Unpack() const;

 private:
  friend class EventQueue;
  // The bytes of event i, 0 <= i < size().
  std::string_view Event(std::size_t i) const;

  std::string bytes_;
  // Where each event but the first begins: a batch of one, the most frequent, allocates nothing here.
  std::vector<std::size_t> starts_;
  std::size_t count_ = 0;
};

// Writes one event's wire form straight from its values, byte for byte what EventQueue::Pack
// writes for the same EventItem, with no record built on the way.
class EventWriter {
 public:
  explicit EventWriter(std::string_view eventName);
  EventWriter& Add(std::string_view key, std::string_view value);
  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
  EventWriter& Add(std::string_view key, I number) {
    return AddNumber(key, static_cast<std::int64_t>(number));
  }
  // Written as Parameter writes a double.
  EventWriter& Add(std::string_view key, double number);

  std::string_view eventName() const { return std::string_view(out_).substr(nameAt_, nameSize_); }
  // The event with every parameter added so far.
  std::string_view Packed();

 private:
  EventWriter& AddNumber(std::string_view key, std::int64_t number);
  std::string out_;
  std::size_t nameAt_ = 0;
  std::size_t nameSize_ = 0;
  std::size_t countAt_ = 0;
  std::size_t countSize_ = 1;
  std::size_t count_ = 0;
};

class EventQueue {
 public:
  // One event in its wire form, and back (absent when the bytes are no packed event).
  static std::string Pack(const EventItem& item);
  // The same into a buffer the calling thread reuses: valid until its next call on that thread.
  static std::string_view PackReused(const EventItem& item);
  static std::optional<EventItem> Unpack(std::string_view packed);

  // Returns the number of events queued after it.
  std::size_t Enqueue(const EventItem& item);
  std::size_t Enqueue(std::string_view packed);
  // Appends the events at the tail, in order, with nothing interleaved.
  void EnqueueRange(const std::vector<EventItem>& items);
  void EnqueuePacked(PackedEvents events);
  // The first n events when at least n (n > 0) are queued; nothing otherwise.
  std::optional<std::vector<EventItem>> TryTake(std::size_t n);
  std::optional<PackedEvents> TryTakePacked(std::size_t n);
  // Every queued event, in order.
  std::vector<EventItem> TakeAll();
  PackedEvents TakeAllPacked();
  std::size_t Count() const;
  bool IsEmpty() const { return Count() == 0; }
  void Clear();

 private:
  PackedEvents TakeLocked(std::size_t n);
  void CompactLocked();

  mutable std::mutex mutex_;
  // The queued events are bytes_[byteHead_..] and sizes_[head_..]; the taken front is dropped in
  // bulk once it is the larger part.
  std::string bytes_;
  std::size_t byteHead_ = 0;
  std::vector<std::size_t> sizes_;
  std::size_t head_ = 0;
};

}  // namespace qev
