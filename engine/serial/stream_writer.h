#pragma once
// Encodes the records of a binary object stream into a byte buffer. It hands out object ids in
// the writer's order, writes each library and each class layout once (later objects of a class
// refer to the first one's metadata) and writes each distinct string text once.

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/serial/graph.h"
#include "engine/serial/nrbf.h"

namespace engine::serial {

class StreamWriter {
 public:
  explicit StreamWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  std::int32_t NextId() { return nextId_++; }

  void Header(std::int32_t rootId);
  void MessageEnd() { Byte(RecordType::MessageEnd); }

  // Id of the library, writing its record the first time.
  std::int32_t LibraryId(std::string_view library);
  // Writes the libraries the layout names that are not written yet; ClassRecord does this itself,
  // so call it only to place them before an enclosing record.
  void EnsureLibraries(const ClassLayout& layout);
  // Starts an object of the layout: the full class record the first time, a class-with-id
  // record after that. The member values follow.
  void ClassRecord(std::int32_t objectId, const ClassLayout& layout);

  // A string in a member or element slot: a string record the first time the text is written,
  // a reference to it after that. The text must stay alive while this writer is used.
  void StringValue(std::string_view text);
  void ObjectString(std::int32_t objectId, std::string_view text);
  void Reference(std::int32_t objectId) {
    Byte(RecordType::MemberReference);
    Int32(objectId);
  }
  void Null() { Byte(RecordType::ObjectNull); }
  // A run of nulls in an array, in its shortest record.
  void Nulls(std::size_t count);

  // A boxed primitive in a member or element of declared type Object.
  void MemberPrimitiveTyped(PrimitiveType type, std::uint64_t bits, const std::string* decimal);
  void Primitive(PrimitiveType type, std::uint64_t bits, const std::string* decimal);

  void BinaryArray(std::int32_t objectId, BinaryArrayType shape, std::span<const std::int32_t> lengths,
                   std::span<const std::int32_t> lowerBounds, const TypeSpec& element);
  void ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType type);
  void ArraySingleObject(std::int32_t objectId, std::int32_t length);
  void ArraySingleString(std::int32_t objectId, std::int32_t length);

  void Bool(bool v) { out_.push_back(v ? 1 : 0); }
  void Int32(std::int32_t v) { Fixed(static_cast<std::uint32_t>(v)); }
  void Single(float v) { Fixed(std::bit_cast<std::uint32_t>(v)); }
  template <class U>
  void Fixed(U v) {
    static_assert(std::endian::native == std::endian::little, "streams are little-endian");
    const std::size_t at = out_.size();
    out_.resize(at + sizeof(U));
    std::memcpy(out_.data() + at, &v, sizeof(U));
  }
  void LengthPrefixed(std::string_view text);

 private:
  void Byte(RecordType type) { out_.push_back(static_cast<std::uint8_t>(type)); }
  void TypeInfo(const TypeSpec& type);
  void CheckLibraries(const TypeSpec& type);

  std::vector<std::uint8_t>& out_;
  std::int32_t nextId_ = 1;
  std::vector<std::pair<std::string, std::int32_t>> libraries_;
  std::vector<std::pair<const ClassLayout*, std::int32_t>> layouts_;
  std::unordered_map<std::string_view, std::int32_t> strings_;
};

}  // namespace engine::serial
