#include "backend/wire.h"

#include <chrono>
#include <stdexcept>

#include <msgpack.hpp>

namespace backend::wire {

namespace {

struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Text(const msgpack::object& o, const char* what) {
  if (o.type == msgpack::type::NIL) return std::string();
  if (o.type != msgpack::type::STR) throw Malformed(std::string(what) + " is not a text");
  return std::string(o.via.str.ptr, o.via.str.size);
}

std::int64_t Integer(const msgpack::object& o, const char* what) {
  if (o.type == msgpack::type::POSITIVE_INTEGER) {
    if (o.via.u64 > static_cast<std::uint64_t>(INT64_MAX)) throw Malformed(std::string(what) + " out of range");
    return static_cast<std::int64_t>(o.via.u64);
  }
  if (o.type == msgpack::type::NEGATIVE_INTEGER) return o.via.i64;
  throw Malformed(std::string(what) + " is not an integer");
}

const msgpack::object_array& Array(const msgpack::object& o, const char* what) {
  if (o.type != msgpack::type::ARRAY) throw Malformed(std::string(what) + " is not an array");
  return o.via.array;
}

msgpack::object_handle Unpack(std::string_view bytes) {
  std::size_t offset = 0;
  msgpack::object_handle handle = msgpack::unpack(bytes.data(), bytes.size(), offset);
  if (offset != bytes.size()) throw Malformed("bytes after the body");
  return handle;
}

}  // namespace

std::optional<std::string> Event::Find(std::string_view key) const {
  for (const auto& [parameterName, value] : parameters) {
    if (parameterName == key) return value;
  }
  return std::nullopt;
}

std::optional<LoginRequest> DecodeLoginRequest(std::string_view bytes, std::string* error) {
  try {
    msgpack::object_handle handle = Unpack(bytes);
    const msgpack::object_array& a = Array(handle.get(), "login body");
    if (a.size < 13) throw Malformed("login body has " + std::to_string(a.size) + " elements, not 13");
    LoginRequest r;
    r.appId = Text(a.ptr[0], "appId");
    r.deviceId = Text(a.ptr[1], "deviceId");
    r.version = Text(a.ptr[2], "version");
    r.os = Integer(a.ptr[3], "os");
    r.pkName = Text(a.ptr[4], "pkName");
    r.sdkVersion = Text(a.ptr[5], "sdkVersion");
    r.deviceName = Text(a.ptr[6], "deviceName");
    r.deviceModel = Text(a.ptr[7], "deviceModel");
    r.deviceType = Text(a.ptr[8], "deviceType");
    r.operatingSystemFamily = Text(a.ptr[9], "operatingSystemFamily");
    r.processorType = Text(a.ptr[10], "processorType");
    r.processorCount = Integer(a.ptr[11], "processorCount");
    r.systemMemorySize = Integer(a.ptr[12], "systemMemorySize");
    return r;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<std::vector<Event>> DecodeEventBatch(std::string_view bytes, std::string* error) {
  try {
    msgpack::object_handle handle = Unpack(bytes);
    const msgpack::object_array& batch = Array(handle.get(), "batch");
    std::vector<Event> events;
    events.reserve(batch.size);
    for (std::uint32_t i = 0; i < batch.size; ++i) {
      const msgpack::object_array& item = Array(batch.ptr[i], "event");
      if (item.size != 2) throw Malformed("event has " + std::to_string(item.size) + " elements, not 2");
      Event event;
      event.name = Text(item.ptr[0], "event name");
      if (item.ptr[1].type != msgpack::type::NIL) {
        const msgpack::object_array& parameters = Array(item.ptr[1], "parameters");
        for (std::uint32_t p = 0; p < parameters.size; ++p) {
          const msgpack::object_array& pair = Array(parameters.ptr[p], "parameter");
          if (pair.size != 2) throw Malformed("parameter has " + std::to_string(pair.size) + " elements, not 2");
          event.parameters.emplace_back(Text(pair.ptr[0], "parameter name"), Text(pair.ptr[1], "parameter value"));
        }
      }
      events.push_back(std::move(event));
    }
    return events;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::string EncodeLoginAnswer(const LoginAnswer& answer) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> pk(buffer);
  pk.pack_array(9);
  pk.pack(answer.accessToken);
  pk.pack(answer.utcTime);
  pk.pack(answer.userId);
  pk.pack(answer.logBatchSize);
  pk.pack(answer.delayTimeSendScore);
  pk.pack(answer.delaySendTimePlay);
  pk.pack(answer.isTest);
  pk.pack(answer.isNew);
  pk.pack(answer.allowTracking);
  return std::string(buffer.data(), buffer.size());
}

std::string EncodeEventBatch(const std::vector<Event>& events) {
  msgpack::sbuffer buffer;
  msgpack::packer<msgpack::sbuffer> pk(buffer);
  pk.pack_array(static_cast<std::uint32_t>(events.size()));
  for (const Event& event : events) {
    pk.pack_array(2);
    pk.pack(event.name);
    pk.pack_array(static_cast<std::uint32_t>(event.parameters.size()));
    for (const auto& [name, value] : event.parameters) {
      pk.pack_array(2);
      pk.pack(name);
      pk.pack(value);
    }
  }
  return std::string(buffer.data(), buffer.size());
}

std::int64_t UtcNowTicks() {
  constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since).count();
}

}  // namespace backend::wire
