#pragma once
// Reads one MessagePack value (unpacked by msgpack-cxx with size and depth limits) as a stream of
// elements: array headers open their elements, every read takes the next element of the innermost
// open array. Malformed input and wrong element types throw MessagePackSerializationException.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include <msgpack.hpp>

namespace qev {

class MessagePackSerializationException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class MessagePackReader {
 public:
  // Unpacks the first value of `bytes` (bytes after it are ignored); `bytes` must outlive the reader.
  MessagePackReader(std::span<const std::uint8_t> bytes, int maximumDepth);

  bool TryReadNil();
  bool NextIsNil();
  std::uint32_t ReadArrayHeader();
  std::optional<std::string> ReadString();  // nil gives no text
  std::int64_t ReadInt64();
  std::int32_t ReadInt32();
  bool ReadBoolean();
  void Skip();

  // One nesting level of a record or list; throws past the depth limit.
  void DepthStep();
  void DepthUnstep() { --depth_; }

 private:
  struct Frame {
    const msgpack::object* next;
    const msgpack::object* end;
  };
  const msgpack::object& Next();
  const msgpack::object* Peek();

  msgpack::object_handle handle_;
  std::vector<Frame> frames_;
  int depth_ = 0;
  int maximumDepth_;
};

}  // namespace qev
