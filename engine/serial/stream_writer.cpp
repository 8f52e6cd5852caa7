/*
 * Appends records to out_ in the order of the calls, so the caller must follow the stream's order:
 * Header first, each class or array record followed by its values, MessageEnd last. Objects,
 * strings and libraries draw their ids from one counter. libraries_, layouts_ and strings_
 * remember what has been written, which turns a repeat into an id lookup or a short record. A
 * library record cannot sit inside another record, so ClassRecord and BinaryArray write the ones
 * they need before their own first byte.
 */
#include "engine/serial/stream_writer.h"

namespace engine::serial {

void StreamWriter::Header(std::int32_t rootId) {
  Byte(RecordType::SerializedStreamHeader);
  Int32(rootId);
  Int32(-1);
  Int32(1);
  Int32(0);
}

// The byte count goes first in groups of seven bits, lowest group first, with the top bit set on
// every byte but the last: 300 becomes 0xAC 0x02. An empty text is a single 0.
void StreamWriter::LengthPrefixed(std::string_view text) {
  auto length = static_cast<std::uint32_t>(text.size());
  while (length >= 0x80) {
    out_.push_back(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  out_.push_back(static_cast<std::uint8_t>(length));
  out_.insert(out_.end(), text.begin(), text.end());
}

// May write a whole record, so the first call for a library must fall between records, not inside
// one.
std::int32_t StreamWriter::LibraryId(std::string_view library) {
  for (const auto& [name, id] : libraries_) {
    if (name == library) return id;
  }
  const std::int32_t id = NextId();
  libraries_.emplace_back(std::string(library), id);
  Byte(RecordType::BinaryLibrary);
  Int32(id);
  LengthPrefixed(library);
  return id;
}

void StreamWriter::CheckLibraries(const TypeSpec& type) {
  if (type.kind == BinaryType::Class) LibraryId(type.library);
}

void StreamWriter::EnsureLibraries(const ClassLayout& layout) {
  if (!layout.isSystem()) LibraryId(layout.library);
  for (const TypeSpec& type : layout.memberTypes) CheckLibraries(type);
}

void StreamWriter::TypeInfo(const TypeSpec& type) {
  switch (type.kind) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      out_.push_back(static_cast<std::uint8_t>(type.primitive));
      break;
    case BinaryType::SystemClass:
      LengthPrefixed(type.className);
      break;
    case BinaryType::Class:
      LengthPrefixed(type.className);
      Int32(LibraryId(type.library));
      break;
    default:
      break;
  }
}

// Layouts are matched by address, not by content: pass the same ClassLayout object each time and
// keep it in place while the writer is used. The metadata id is the object id of the layout's
// first object.
void StreamWriter::ClassRecord(std::int32_t objectId, const ClassLayout& layout) {
  for (const auto& [known, metadataId] : layouts_) {
    if (known == &layout) {
      Byte(RecordType::ClassWithId);
      Int32(objectId);
      Int32(metadataId);
      return;
    }
  }
  // Writes missing library records now; once the record byte below is out, the LibraryId calls
  // further down may do no more than look ids up.
  EnsureLibraries(layout);
  layouts_.emplace_back(&layout, objectId);
  Byte(layout.isSystem() ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
  Int32(objectId);
  LengthPrefixed(layout.name);
  Int32(static_cast<std::int32_t>(layout.memberNames.size()));
  for (const std::string& member : layout.memberNames) LengthPrefixed(member);
  // The kinds of all members come first, then the extra data of those that have it, so the two
  // loops cannot be merged.
  for (const TypeSpec& type : layout.memberTypes) out_.push_back(static_cast<std::uint8_t>(type.kind));
  for (const TypeSpec& type : layout.memberTypes) TypeInfo(type);
  if (!layout.isSystem()) Int32(LibraryId(layout.library));
}

void StreamWriter::ObjectString(std::int32_t objectId, std::string_view text) {
  Byte(RecordType::BinaryObjectString);
  Int32(objectId);
  LengthPrefixed(text);
}

void StreamWriter::StringValue(std::string_view text) {
  auto [it, added] = strings_.try_emplace(text, 0);
  if (!added) {
    Reference(it->second);
    return;
  }
  // The 0 from try_emplace was a placeholder; an id is used up just for a new text.
  it->second = NextId();
  ObjectString(it->second, text);
}

void StreamWriter::Nulls(std::size_t count) {
  if (count == 0) return;
  // 255 nulls still fit the one-byte count, 256 need the four-byte one.
  if (count == 1) {
    Null();
  } else if (count < 256) {
    Byte(RecordType::ObjectNullMultiple256);
    out_.push_back(static_cast<std::uint8_t>(count));
  } else {
    Byte(RecordType::ObjectNullMultiple);
    Int32(static_cast<std::int32_t>(count));
  }
}

void StreamWriter::Primitive(PrimitiveType type, std::uint64_t bits, const std::string* decimal) {
  switch (type) {
    case PrimitiveType::Char: {
      // UTF-8 of one code point.
      const auto cp = static_cast<std::uint32_t>(bits);
      if (cp < 0x80) {
        out_.push_back(static_cast<std::uint8_t>(cp));
      } else if (cp < 0x800) {
        out_.push_back(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
        out_.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
      } else {
        // For example, 0x20AC becomes 0xE2 0x82 0xAC.
        out_.push_back(static_cast<std::uint8_t>(0xE0 | ((cp >> 12) & 0x0F)));
        out_.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
        out_.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
      }
      return;
    }
    case PrimitiveType::Decimal:
      // A decimal travels as text, and bits is ignored.
      LengthPrefixed(decimal ? std::string_view(*decimal) : std::string_view("0"));
      return;
    default:
      break;
  }
  switch (PrimitiveSize(type)) {
    case 1: out_.push_back(static_cast<std::uint8_t>(bits)); break;
    case 2: Fixed(static_cast<std::uint16_t>(bits)); break;
    case 4: Fixed(static_cast<std::uint32_t>(bits)); break;
    case 8: Fixed(bits); break;
    default: break;
  }
}

void StreamWriter::MemberPrimitiveTyped(PrimitiveType type, std::uint64_t bits, const std::string* decimal) {
  Byte(RecordType::MemberPrimitiveTyped);
  out_.push_back(static_cast<std::uint8_t>(type));
  Primitive(type, bits, decimal);
}

void StreamWriter::BinaryArray(std::int32_t objectId, BinaryArrayType shape, std::span<const std::int32_t> lengths,
                               std::span<const std::int32_t> lowerBounds, const TypeSpec& element) {
  // Comes before the record byte, since TypeInfo may need the element's library id.
  CheckLibraries(element);
  Byte(RecordType::BinaryArray);
  Int32(objectId);
  out_.push_back(static_cast<std::uint8_t>(shape));
  // The number of lengths is the rank: a 3 by 4 array writes 2, 3, 4.
  Int32(static_cast<std::int32_t>(lengths.size()));
  for (std::int32_t n : lengths) Int32(n);
  const bool offset = shape == BinaryArrayType::SingleOffset || shape == BinaryArrayType::JaggedOffset ||
                      shape == BinaryArrayType::RectangularOffset;
  if (offset) {
    for (std::size_t i = 0; i < lengths.size(); ++i) Int32(i < lowerBounds.size() ? lowerBounds[i] : 0);
  }
  out_.push_back(static_cast<std::uint8_t>(element.kind));
  TypeInfo(element);
}

// Writes the array's header; the caller must follow it with exactly `length` values of this type.
void StreamWriter::ArraySinglePrimitive(std::int32_t objectId, std::int32_t length, PrimitiveType type) {
  Byte(RecordType::ArraySinglePrimitive);
  Int32(objectId);
  Int32(length);
  out_.push_back(static_cast<std::uint8_t>(type));
}

void StreamWriter::ArraySingleObject(std::int32_t objectId, std::int32_t length) {
  Byte(RecordType::ArraySingleObject);
  Int32(objectId);
  Int32(length);
}

void StreamWriter::ArraySingleString(std::int32_t objectId, std::int32_t length) {
  Byte(RecordType::ArraySingleString);
  Int32(objectId);
  Int32(length);
}

}  // namespace engine::serial
