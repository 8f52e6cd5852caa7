/*
 * Turns events into MessagePack bytes and keeps them in a locked FIFO. Packing measures an event
 * first and then writes it into a buffer of exactly that size; EventWriter reaches the same bytes
 * without building an EventItem. The queue holds one byte buffer and a parallel list of sizes,
 * each with its own head index, and both change together under the mutex. Taking copies the front
 * into a PackedEvents and moves the heads on; the dead front is erased later in bulk. Packing and
 * unpacking run outside the lock.
 */
#include "sdk/core/event_queue.h"

#include <charconv>
#include <utility>

#include "engine/core/log.h"
#include "sdk/messagepack/message_pack_forms.h"
#include "sdk/messagepack/message_pack_reader.h"

namespace qev {
namespace {

// Unpack itself steps three levels deep: the event, its parameter list and one parameter.
constexpr int kMaximumDepth = 8;
// Buffer sizes kept for reuse, and how large the taken front grows before it is dropped.
constexpr std::size_t kKeptScratch = 64 * 1024;
constexpr std::size_t kKeptBuffer = 1024 * 1024;
// Minimums for dropping the taken front: without them a short queue would shift its contents on
// nearly every take.
constexpr std::size_t kCompactAfterEvents = 1024;
constexpr std::size_t kCompactAfterBytes = 64 * 1024;

using msgpack_forms::ArrayHeaderSize;
using msgpack_forms::PutArrayHeader;
using msgpack_forms::PutText;
using msgpack_forms::TextHeaderSize;
using msgpack_forms::TextSize;

std::uint8_t* BytesAt(std::string& out, std::size_t offset) { return reinterpret_cast<std::uint8_t*>(out.data() + offset); }

// Must agree with PackInto to the byte, because PackInto writes through a raw pointer into exactly
// this much room. A one-letter name with absent parameters takes 4 bytes: array header 1, text
// header 1, letter 1, nil 1.
std::size_t PackedSize(const EventItem& item) {
  std::size_t size = ArrayHeaderSize(2) + TextSize(item.eventName());
  if (!item.parameters) return size + 1;
  size += ArrayHeaderSize(item.parameters->size());
  for (const Parameter& p : *item.parameters) size += ArrayHeaderSize(2) + TextSize(p.name) + TextSize(p.value);
  return size;
}

// Appends the event's wire form to out.
void PackInto(std::string& out, const EventItem& item) {
  // out may already hold earlier events, so writing starts at its old end. The pointer is taken
  // after the resize, which can move the buffer.
  const std::size_t start = out.size();
  out.resize(start + PackedSize(item));
  std::uint8_t* at = PutArrayHeader(BytesAt(out, start), 2);
  at = PutText(at, item.eventName());
  if (item.parameters) {
    at = PutArrayHeader(at, item.parameters->size());
    for (const Parameter& p : *item.parameters) {
      at = PutArrayHeader(at, 2);
      at = PutText(at, p.name);
      at = PutText(at, p.value);
    }
  } else {
    msgpack_forms::PutNil(at);
  }
}

}  // namespace

// The first event begins at 0 and is not recorded, so starts_ holds one entry fewer than count_.
// The start must be noted before packing makes bytes_ longer.
void PackedEvents::Add(const EventItem& item) {
  if (count_ > 0) starts_.push_back(bytes_.size());
  PackInto(bytes_, item);
  ++count_;
}

// The events are already in wire form, so the body is just an array header with their count
// followed by the bytes unchanged. With no events it is an empty array.
std::vector<std::uint8_t> PackedEvents::Body() const {
  std::uint8_t header[msgpack_forms::kMaxHeaderSize];
  const std::uint8_t* headerEnd = PutArrayHeader(header, count_);
  std::vector<std::uint8_t> body;
  body.reserve(static_cast<std::size_t>(headerEnd - header) + bytes_.size());
  body.insert(body.end(), static_cast<const std::uint8_t*>(header), headerEnd);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(bytes_.data());
  body.insert(body.end(), bytes, bytes + bytes_.size());
  return body;
}

// For events of 5, 7 and 4 bytes starts_ is {5, 12}: event 1 spans 5 to 12, and event 2, having no
// successor, runs from 12 to the end at 16.
std::string_view PackedEvents::Event(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : starts_[i - 1];
  const std::size_t end = i + 1 < count_ ? starts_[i] : bytes_.size();
  return std::string_view(bytes_).substr(begin, end - begin);
}

std::vector<EventItem> PackedEvents::Unpack() const {
  std::vector<EventItem> items;
  items.reserve(count_);
  for (std::size_t i = 0; i < count_; ++i) {
    if (std::optional<EventItem> item = EventQueue::Unpack(Event(i))) items.push_back(std::move(*item));
  }
  return items;
}

EventWriter::EventWriter(std::string_view eventName) {
  constexpr std::size_t kUsualSize = 256;
  out_.reserve(kUsualSize);
  // 0x92 is the MessagePack header of a two-element array: the name, then the parameters.
  out_ += static_cast<char>(0x92);
  const std::size_t at = out_.size();
  out_.resize(at + TextSize(eventName));
  nameSize_ = eventName.size();
  // Kept as an offset past the text header, not as a pointer, because out_ may move when
  // parameters are added.
  nameAt_ = at + TextHeaderSize(nameSize_);
  PutText(BytesAt(out_, at), eventName);
  // The parameter count is written when the event is taken; one byte holds up to 15.
  countAt_ = out_.size();
  // An empty-array header as placeholder; countSize_ starts at 1 to match this byte.
  out_ += static_cast<char>(0x90);
}

// The extra 1 is the header of the [key, value] pair. Only count_ records the new parameter; the
// array header stays out of date until Packed.
EventWriter& EventWriter::Add(std::string_view key, std::string_view value) {
  const std::size_t at = out_.size();
  out_.resize(at + 1 + TextSize(key) + TextSize(value));
  PutText(PutText(PutArrayHeader(BytesAt(out_, at), 2), key), value);
  ++count_;
  return *this;
}

EventWriter& EventWriter::AddNumber(std::string_view key, std::int64_t number) {
  // The longest 64-bit value has 19 digits and a sign, 20 characters, so to_chars always has room.
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, number);
  return Add(key, std::string_view(text, static_cast<std::size_t>(result.ptr - text)));
}

EventWriter& EventWriter::Add(std::string_view key, double number) {
  return Add(key, Parameter::Text(number));
}

// Replaces the count header of the previous call with the current one, so more parameters may be
// added and Packed called again. At 15 parameters the header is 1 byte; at 16 it becomes 3 and the
// parameters behind it shift by 2. The view points into out_ and does not outlast the next change.
std::string_view EventWriter::Packed() {
  std::uint8_t header[msgpack_forms::kMaxHeaderSize];
  const std::size_t size = static_cast<std::size_t>(PutArrayHeader(header, count_) - header);
  out_.replace(countAt_, std::exchange(countSize_, size), reinterpret_cast<const char*>(header), size);
  return out_;
}

std::string EventQueue::Pack(const EventItem& item) {
  std::string out;
  PackInto(out, item);
  return out;
}

// Reads leniently: a missing or nil text becomes empty and surplus fields are skipped. An
// exception while reading costs this one event, which is logged and returned as absent.
std::optional<EventItem> EventQueue::Unpack(std::string_view packed) {
  try {
    MessagePackReader reader(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), kMaximumDepth);
    reader.DepthStep();
    const std::uint32_t count = reader.ReadArrayHeader();
    std::string name;
    std::optional<std::vector<Parameter>> parameters;
    for (std::uint32_t i = 0; i < count; ++i) {
      // When the second field is nil, TryReadNil has consumed it and no branch runs, so parameters
      // stay absent rather than becoming an empty list.
      if (i == 0) {
        name = reader.ReadString().value_or(std::string());
      } else if (i == 1 && !reader.TryReadNil()) {
        reader.DepthStep();
        const std::uint32_t n = reader.ReadArrayHeader();
        parameters.emplace();
        parameters->reserve(n);
        for (std::uint32_t k = 0; k < n; ++k) {
          reader.DepthStep();
          const std::uint32_t fields = reader.ReadArrayHeader();
          Parameter parameter;
          for (std::uint32_t f = 0; f < fields; ++f) {
            if (f == 0) {
              parameter.name = reader.ReadString().value_or(std::string());
            } else if (f == 1) {
              parameter.value = reader.ReadString().value_or(std::string());
            } else {
              reader.Skip();
            }
          }
          reader.DepthUnstep();
          parameters->push_back(std::move(parameter));
        }
        reader.DepthUnstep();
      } else if (i > 1) {
        reader.Skip();
      }
    }
    return EventItem(std::move(name), std::move(parameters));
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[QEV] queued event unreadable: ") + e.what());
    return std::nullopt;
  }
}

std::string_view EventQueue::PackReused(const EventItem& item) {
  thread_local std::string scratch;
  // Clearing keeps the capacity, so a buffer grown by an unusually large event is swapped away on
  // the next call.
  if (scratch.capacity() > kKeptScratch) std::string().swap(scratch);
  scratch.clear();
  PackInto(scratch, item);
  return scratch;
}

// Packed outside the lock.
std::size_t EventQueue::Enqueue(const EventItem& item) { return Enqueue(PackReused(item)); }

// The sizes_ entry is the only mark of where an event ends, so bytes and size go in under one
// lock. The count returned leaves out the taken front.
std::size_t EventQueue::Enqueue(std::string_view packed) {
  std::lock_guard lock(mutex_);
  bytes_ += packed;
  sizes_.push_back(packed.size());
  return sizes_.size() - head_;
}

// Packs everything first and then takes the lock once, which keeps the events together.
void EventQueue::EnqueueRange(const std::vector<EventItem>& items) {
  PackedEvents packed;
  for (const EventItem& item : items) packed.Add(item);
  EnqueuePacked(std::move(packed));
}

void EventQueue::EnqueuePacked(PackedEvents events) {
  std::lock_guard lock(mutex_);
  bytes_ += events.bytes_;
  for (std::size_t i = 0; i < events.size(); ++i) sizes_.push_back(events.Event(i).size());
}

// The caller holds the lock and n must not exceed the events left; n may be 0. For sizes 5, 7, 4
// and n = 2, starts_ becomes {5}, 12 bytes are copied, and the heads advance by 2 events and 12
// bytes.
PackedEvents EventQueue::TakeLocked(std::size_t n) {
  PackedEvents out;
  const auto first = sizes_.begin() + static_cast<std::ptrdiff_t>(head_);
  const auto last = first + static_cast<std::ptrdiff_t>(n);
  std::size_t bytes = 0;
  if (n > 1) out.starts_.reserve(n - 1);
  for (auto it = first; it != last; ++it) {
    if (it != first) out.starts_.push_back(bytes);
    bytes += *it;
  }
  out.count_ = n;
  out.bytes_.assign(bytes_, byteHead_, bytes);
  head_ += n;
  byteHead_ += bytes;
  CompactLocked();
  return out;
}

void EventQueue::CompactLocked() {
  // Nothing is left, so both heads return to 0 together and the buffers can be reused from the
  // start.
  if (head_ == sizes_.size()) {
    head_ = 0;
    byteHead_ = 0;
    sizes_.clear();
    bytes_.clear();
    // A long offline backlog does not keep its memory once it has left.
    if (bytes_.capacity() > kKeptBuffer) {
      std::string().swap(bytes_);
      std::vector<std::size_t>().swap(sizes_);
    }
    return;
  }
  // Dropping the front once it is the larger part moves each byte at most once more.
  if (head_ >= kCompactAfterEvents && head_ * 2 >= sizes_.size()) {
    // Sizes and bytes are compacted separately, since each head counts only in its own container.
    // With 3000 sizes the front goes once 1500 are taken; 1000 taken of 1500 stay, being under the
    // minimum.
    sizes_.erase(sizes_.begin(), sizes_.begin() + static_cast<std::ptrdiff_t>(head_));
    head_ = 0;
  }
  if (byteHead_ >= kCompactAfterBytes && byteHead_ * 2 >= bytes_.size()) {
    bytes_.erase(0, byteHead_);
    byteHead_ = 0;
  }
}

std::optional<PackedEvents> EventQueue::TryTakePacked(std::size_t n) {
  std::lock_guard lock(mutex_);
  // head_ never passes the end of sizes_, so the subtraction cannot wrap.
  if (n == 0 || sizes_.size() - head_ < n) return std::nullopt;
  return TakeLocked(n);
}

std::optional<std::vector<EventItem>> EventQueue::TryTake(std::size_t n) {
  std::optional<PackedEvents> packed = TryTakePacked(n);
  if (!packed) return std::nullopt;
  // Runs after the lock is released. The list can be shorter than n if an event cannot be read.
  return packed->Unpack();
}

PackedEvents EventQueue::TakeAllPacked() {
  std::lock_guard lock(mutex_);
  return TakeLocked(sizes_.size() - head_);
}

std::vector<EventItem> EventQueue::TakeAll() { return TakeAllPacked().Unpack(); }

std::size_t EventQueue::Count() const {
  std::lock_guard lock(mutex_);
  return sizes_.size() - head_;
}

void EventQueue::Clear() {
  std::lock_guard lock(mutex_);
  // Marking every event as taken sends CompactLocked down its reset path, which also clears the
  // bytes and their head.
  head_ = sizes_.size();
  CompactLocked();
}

}  // namespace qev
