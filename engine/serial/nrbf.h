#pragma once
// Constants of the binary object stream format (MS-NRBF) that save files use: record kinds, member
// type kinds, primitive kinds, and the names the runtime gives its own types.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::serial {

enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// The library that holds the runtime's own types (system classes name no library of their own).
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kListTypePrefix = "System.Collections.Generic.List`1[[";
inline constexpr std::string_view kEnumValueMember = "value__";

// A class as the stream names it: full type name and the library that declares it.
struct TypeName {
  std::string_view name;
  std::string_view library;
};

// Size in bytes of a primitive's value in the stream; 0 for the kinds of variable size
// (Char, Decimal) and for Null and String, which are no primitive values.
constexpr int PrimitiveSize(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
      return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
      return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return 8;
    default:
      return 0;
  }
}

constexpr bool IsValidPrimitive(std::uint8_t code) {
  return code >= 1 && code <= 16 && code != 4;
}

// "System.Int32" and kin: the runtime's name of a primitive kind.
std::string_view PrimitiveTypeName(PrimitiveType type);

// The full name of the generic list of an element type named `element` in `library`:
// System.Collections.Generic.List`1[[element, library]].
std::string ListTypeName(std::string_view element, std::string_view library);

}  // namespace engine::serial
