#include "sdk/core/event_queue.h"

#include <iterator>

#include "engine/core/log.h"
#include "sdk/messagepack/message_pack_reader.h"

namespace qev {
namespace {

constexpr int kMaximumDepth = 8;

std::size_t ArrayHeaderSize(std::size_t count) { return count < 16 ? 1 : count < 65536 ? 3 : 5; }
std::size_t TextHeaderSize(std::size_t length) { return length < 32 ? 1 : length < 256 ? 2 : length < 65536 ? 3 : 5; }

void PutBigEndian(std::string& out, std::uint64_t value, int bytes) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xff);
}

void PutArrayHeader(std::string& out, std::size_t count) {
  if (count < 16) {
    out += static_cast<char>(0x90 | count);
  } else if (count < 65536) {
    out += static_cast<char>(0xdc);
    PutBigEndian(out, count, 2);
  } else {
    out += static_cast<char>(0xdd);
    PutBigEndian(out, count, 4);
  }
}

void PutText(std::string& out, const std::string& text) {
  const std::size_t length = text.size();
  if (length < 32) {
    out += static_cast<char>(0xa0 | length);
  } else if (length < 256) {
    out += static_cast<char>(0xd9);
    PutBigEndian(out, length, 1);
  } else if (length < 65536) {
    out += static_cast<char>(0xda);
    PutBigEndian(out, length, 2);
  } else {
    out += static_cast<char>(0xdb);
    PutBigEndian(out, length, 4);
  }
  out += text;
}

std::vector<EventItem> UnpackAll(std::vector<EventQueue::Packed> packed) {
  std::vector<EventItem> items;
  items.reserve(packed.size());
  for (const EventQueue::Packed& event : packed) {
    if (std::optional<EventItem> item = EventQueue::Unpack(event)) items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace

EventQueue::Packed EventQueue::Pack(const EventItem& item) {
  // Sized first: one allocation per event.
  std::size_t size = ArrayHeaderSize(2) + TextHeaderSize(item.eventName().size()) + item.eventName().size();
  if (item.parameters) {
    size += ArrayHeaderSize(item.parameters->size());
    for (const Parameter& p : *item.parameters) {
      size += ArrayHeaderSize(2) + TextHeaderSize(p.name.size()) + p.name.size() + TextHeaderSize(p.value.size()) + p.value.size();
    }
  } else {
    size += 1;
  }
  Packed out;
  out.reserve(size);
  PutArrayHeader(out, 2);
  PutText(out, item.eventName());
  if (item.parameters) {
    PutArrayHeader(out, item.parameters->size());
    for (const Parameter& p : *item.parameters) {
      PutArrayHeader(out, 2);
      PutText(out, p.name);
      PutText(out, p.value);
    }
  } else {
    out += static_cast<char>(0xc0);
  }
  return out;
}

std::optional<EventItem> EventQueue::Unpack(const Packed& packed) {
  try {
    MessagePackReader reader(std::span(reinterpret_cast<const std::uint8_t*>(packed.data()), packed.size()), kMaximumDepth);
    reader.DepthStep();
    const std::uint32_t count = reader.ReadArrayHeader();
    std::string name;
    std::optional<std::vector<Parameter>> parameters;
    for (std::uint32_t i = 0; i < count; ++i) {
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

std::vector<std::uint8_t> EventQueue::BatchBody(const std::vector<Packed>& events) {
  std::size_t size = ArrayHeaderSize(events.size());
  for (const Packed& event : events) size += event.size();
  std::string header;
  PutArrayHeader(header, events.size());
  std::vector<std::uint8_t> body;
  body.reserve(size);
  body.insert(body.end(), header.begin(), header.end());
  for (const Packed& event : events) body.insert(body.end(), event.begin(), event.end());
  return body;
}

std::size_t EventQueue::Enqueue(const EventItem& item) {
  Packed packed = Pack(item);
  std::lock_guard lock(mutex_);
  items_.push_back(std::move(packed));
  return items_.size();
}

void EventQueue::EnqueueRange(const std::vector<EventItem>& items) {
  std::vector<Packed> packed;
  packed.reserve(items.size());
  for (const EventItem& item : items) packed.push_back(Pack(item));
  EnqueuePackedRange(std::move(packed));
}

void EventQueue::EnqueuePackedRange(std::vector<Packed> items) {
  std::lock_guard lock(mutex_);
  items_.insert(items_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
}

std::optional<std::vector<EventQueue::Packed>> EventQueue::TryTakePacked(std::size_t n) {
  std::lock_guard lock(mutex_);
  if (n == 0 || items_.size() < n) return std::nullopt;
  std::vector<Packed> batch(std::make_move_iterator(items_.begin()),
                            std::make_move_iterator(items_.begin() + static_cast<std::ptrdiff_t>(n)));
  items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(n));
  return batch;
}

std::optional<std::vector<EventItem>> EventQueue::TryTake(std::size_t n) {
  std::optional<std::vector<Packed>> packed = TryTakePacked(n);
  if (!packed) return std::nullopt;
  return UnpackAll(std::move(*packed));
}

std::vector<EventQueue::Packed> EventQueue::TakeAllPacked() {
  std::lock_guard lock(mutex_);
  std::vector<Packed> batch(std::make_move_iterator(items_.begin()), std::make_move_iterator(items_.end()));
  items_.clear();
  return batch;
}

std::vector<EventItem> EventQueue::TakeAll() { return UnpackAll(TakeAllPacked()); }

std::size_t EventQueue::Count() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

void EventQueue::Clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

}  // namespace qev
