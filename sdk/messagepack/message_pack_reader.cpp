/*
 * The constructor unpacks the whole input into a tree of msgpack objects, and the read methods
 * then walk that tree through frames_, a stack with one range of unread elements for each open
 * array. Reads take their element through Next, which relies on Peek to drop finished ranges, so
 * callers never close an array themselves. An element counts as taken before its type is checked,
 * so a read that throws does not leave it in place for another try.
 */
#include "sdk/messagepack/message_pack_reader.h"

#include <limits>

namespace qev {
namespace {

// Answering true makes msgpack point texts and binary data into the input instead of copying them.
bool ReferenceInput(msgpack::type::object_type, std::size_t, void*) { return true; }

const char* TypeName(msgpack::type::object_type type) {
  switch (type) {
    case msgpack::type::NIL: return "nil";
    case msgpack::type::BOOLEAN: return "bool";
    case msgpack::type::POSITIVE_INTEGER:
    case msgpack::type::NEGATIVE_INTEGER: return "integer";
    case msgpack::type::FLOAT32:
    case msgpack::type::FLOAT64: return "float";
    case msgpack::type::STR: return "str";
    case msgpack::type::BIN: return "bin";
    case msgpack::type::ARRAY: return "array";
    case msgpack::type::MAP: return "map";
    case msgpack::type::EXT: return "ext";
  }
  return "unknown";
}

// Being noreturn lets ReadInt64 end with this call and no return value.
[[noreturn]] void WrongType(const msgpack::object& object, const char* expected) {
  throw MessagePackSerializationException(std::string("Unexpected msgpack code: expected ") + expected + ", got " +
                                          TypeName(object.type));
}

}  // namespace

MessagePackReader::MessagePackReader(std::span<const std::uint8_t> bytes, int maximumDepth)
    : maximumDepth_(maximumDepth) {
  if (bytes.empty()) throw MessagePackSerializationException("empty MessagePack input");
  // No element is shorter than one byte, so no count can exceed the input's length.
  const std::size_t size = bytes.size();
  // A map entry takes at least two bytes, hence size / 2: a 10-byte input may declare an array of
  // 10 elements but a map of only 5 entries.
  const msgpack::unpack_limit limit(size, size / 2, size, size, size, static_cast<std::size_t>(maximumDepth) + 1);
  // The msgpack exceptions derive from std::exception, so their handlers have to come before the
  // general one.
  try {
    std::size_t offset = 0;
    handle_ = msgpack::unpack(reinterpret_cast<const char*>(bytes.data()), size, offset, ReferenceInput, nullptr, limit);
  } catch (const msgpack::insufficient_bytes&) {
    throw MessagePackSerializationException("truncated MessagePack input");
  } catch (const msgpack::size_overflow&) {
    throw MessagePackSerializationException("MessagePack input exceeds its limits");
  } catch (const std::exception& e) {
    throw MessagePackSerializationException(std::string("malformed MessagePack input: ") + e.what());
  }
  // The root is treated as a range of one element, so Next serves it like any other. The pointer
  // leads into handle_, a member, so the reader must stay where it was built.
  frames_.push_back(Frame{&handle_.get(), &handle_.get() + 1});
}

// Dropping is a loop because one element can end several arrays: in [[1, [2]], 3], after 2 both
// inner ranges are finished and 3 comes next. The root range is kept, so null means that
// everything was read.
const msgpack::object* MessagePackReader::Peek() {
  while (frames_.size() > 1 && frames_.back().next == frames_.back().end) frames_.pop_back();
  Frame& frame = frames_.back();
  return frame.next == frame.end ? nullptr : frame.next;
}

const msgpack::object& MessagePackReader::Next() {
  const msgpack::object* object = Peek();
  if (!object) throw MessagePackSerializationException("no more MessagePack elements");
  // Peek has left the element's own range on top, so this advances the right one.
  ++frames_.back().next;
  return *object;
}

// At the end of the input this is false, not an exception.
bool MessagePackReader::NextIsNil() {
  const msgpack::object* object = Peek();
  return object && object->type == msgpack::type::NIL;
}

bool MessagePackReader::TryReadNil() {
  if (!NextIsNil()) return false;
  Next();
  return true;
}

std::uint32_t MessagePackReader::ReadArrayHeader() {
  const msgpack::object& object = Next();
  // Next has already moved the outer range past this array, so reading resumes behind it once the
  // new range is used up. Elements the caller leaves unread would be taken for the outer array's.
  if (object.type != msgpack::type::ARRAY) WrongType(object, "array");
  const msgpack::object_array& array = object.via.array;
  frames_.push_back(Frame{array.ptr, array.ptr + array.size});
  return array.size;
}

std::optional<std::string> MessagePackReader::ReadString() {
  const msgpack::object& object = Next();
  if (object.type == msgpack::type::NIL) return std::nullopt;
  if (object.type != msgpack::type::STR) WrongType(object, "str");
  return std::string(object.via.str.ptr, object.via.str.size);
}

std::int64_t MessagePackReader::ReadInt64() {
  const msgpack::object& object = Next();
  if (object.type == msgpack::type::POSITIVE_INTEGER) {
    // Non-negative values are held unsigned: 9223372036854775807 passes, one more throws instead
    // of turning negative.
    if (object.via.u64 > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      throw MessagePackSerializationException("MessagePack integer does not fit a 64-bit signed field");
    }
    return static_cast<std::int64_t>(object.via.u64);
  }
  if (object.type == msgpack::type::NEGATIVE_INTEGER) return object.via.i64;
  WrongType(object, "integer");
}

std::int32_t MessagePackReader::ReadInt32() {
  const std::int64_t value = ReadInt64();
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    throw MessagePackSerializationException("MessagePack integer does not fit a 32-bit field");
  }
  return static_cast<std::int32_t>(value);
}

bool MessagePackReader::ReadBoolean() {
  const msgpack::object& object = Next();
  if (object.type != msgpack::type::BOOLEAN) WrongType(object, "bool");
  return object.via.boolean;
}

// An array goes as a whole, since its elements are only visited after ReadArrayHeader opens it.
void MessagePackReader::Skip() { Next(); }

void MessagePackReader::DepthStep() {
  // The count is raised before the test: with a maximum of 2, the third open level throws and
  // depth_ stays at 3.
  if (++depth_ > maximumDepth_) {
    throw MessagePackSerializationException("MessagePack input nests deeper than " + std::to_string(maximumDepth_));
  }
}

}  // namespace qev
