#pragma once
// A generic object graph as binary object streams hold it: classes with named, typed members,
// arrays, strings, primitives and null, with objects that may be shared or refer to each other.
// A `Graph` owns every object in it; values point at objects of the same graph.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serial/nrbf.h"

namespace engine::serial {

// Declared type of a member or of the elements of an array.
struct TypeSpec {
  BinaryType kind = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;  // Primitive, PrimitiveArray
  std::string className;                          // SystemClass, Class
  std::string library;                            // Class

  static TypeSpec Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
  static TypeSpec String() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
  static TypeSpec Object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
  static TypeSpec Class(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
  }
  static TypeSpec SystemClass(std::string name) { return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}}; }
  static TypeSpec PrimitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, {}}; }
  static TypeSpec StringArray() { return {BinaryType::StringArray, PrimitiveType::Null, {}, {}}; }
  static TypeSpec ObjectArray() { return {BinaryType::ObjectArray, PrimitiveType::Null, {}, {}}; }

  bool operator==(const TypeSpec&) const = default;
};

// The shape of a class: its name, library and members. Objects of one class share one layout,
// which the stream writes once and refers to afterwards.
struct ClassLayout {
  std::string name;
  std::string library;  // empty for a system class
  std::vector<std::string> memberNames;
  std::vector<TypeSpec> memberTypes;  // one per member
  bool valueType = false;             // written inline where it is used (enums, structs)

  bool isSystem() const { return library.empty(); }
  // Index of the member, searching from `hint` first; -1 when absent.
  int IndexOf(std::string_view member, int hint = 0) const;
};

class Object;
class ClassObject;
class ArrayObject;

// One value: null, a primitive, a string, or an object of the graph.
class Value {
 public:
  enum class Kind : std::uint8_t { Null, Primitive, String, Object };

  Value() = default;
  static Value Null() { return {}; }
  static Value Bool(bool v) { return Raw(PrimitiveType::Boolean, v ? 1 : 0); }
  static Value Byte(std::uint8_t v) { return Raw(PrimitiveType::Byte, v); }
  static Value Int16(std::int16_t v) { return Raw(PrimitiveType::Int16, static_cast<std::uint64_t>(v)); }
  static Value Int32(std::int32_t v) { return Raw(PrimitiveType::Int32, static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
  static Value Int64(std::int64_t v) { return Raw(PrimitiveType::Int64, static_cast<std::uint64_t>(v)); }
  static Value UInt32(std::uint32_t v) { return Raw(PrimitiveType::UInt32, v); }
  static Value Single(float v);
  static Value Double(double v);
  // A primitive from the bits of its value: integers sign- or zero-extended to 64 bits, floats
  // by their IEEE bits, Char by its code point, TimeSpan and DateTime by their 64-bit ticks.
  static Value Raw(PrimitiveType type, std::uint64_t bits);
  static Value Decimal(std::string text);
  static Value String(std::string text) { return String(std::make_shared<const std::string>(std::move(text))); }
  static Value String(std::shared_ptr<const std::string> text);
  static Value Ref(const Object& object);

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }
  PrimitiveType primitiveType() const { return primitive_; }
  std::uint64_t bits() const { return bits_; }

  std::optional<bool> AsBool() const;
  // Any integral primitive (Byte to UInt64, Boolean excluded) whose value fits in 64 signed bits.
  std::optional<std::int64_t> AsInteger() const;
  // Any integral or floating primitive.
  std::optional<double> AsNumber() const;
  // The text of a string or of a Decimal.
  const std::string* AsString() const { return text_.get(); }
  const std::shared_ptr<const std::string>& stringHandle() const { return text_; }
  Object* AsObject() const { return object_; }
  ClassObject* AsClass() const;
  ArrayObject* AsArray() const;

 private:
  Kind kind_ = Kind::Null;
  PrimitiveType primitive_ = PrimitiveType::Null;
  std::uint64_t bits_ = 0;
  std::shared_ptr<const std::string> text_;
  Object* object_ = nullptr;
};

class Object {
 public:
  enum class Kind : std::uint8_t { Class, Array };
  virtual ~Object() = default;
  Kind kind() const { return kind_; }

 protected:
  explicit Object(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

class ClassObject final : public Object {
 public:
  explicit ClassObject(std::shared_ptr<const ClassLayout> layout);

  const ClassLayout& layout() const { return *layout_; }
  const std::shared_ptr<const ClassLayout>& layoutHandle() const { return layout_; }
  std::span<Value> values() { return values_; }
  std::span<const Value> values() const { return values_; }

  // The member's value, nullptr when the class has no such member.
  const Value* Find(std::string_view member) const;
  // Sets a member; false when the class has no such member.
  bool Set(std::string_view member, Value value);

 private:
  std::shared_ptr<const ClassLayout> layout_;
  std::vector<Value> values_;
};

class ArrayObject final : public Object {
 public:
  ArrayObject(TypeSpec elementType, std::vector<std::int32_t> lengths, std::vector<std::int32_t> lowerBounds,
              BinaryArrayType shape);

  const TypeSpec& elementType() const { return elementType_; }
  BinaryArrayType shape() const { return shape_; }
  std::span<const std::int32_t> lengths() const { return lengths_; }
  std::span<const std::int32_t> lowerBounds() const { return lowerBounds_; }
  // Every element in row-major order.
  std::span<Value> elements() { return elements_; }
  std::span<const Value> elements() const { return elements_; }

 private:
  TypeSpec elementType_;
  BinaryArrayType shape_;
  std::vector<std::int32_t> lengths_;
  std::vector<std::int32_t> lowerBounds_;
  std::vector<Value> elements_;
};

class Graph {
 public:
  Graph() = default;
  Graph(Graph&&) noexcept = default;
  Graph& operator=(Graph&&) noexcept = default;
  Graph(const Graph&) = delete;
  Graph& operator=(const Graph&) = delete;

  // A new object with every member null.
  ClassObject& NewClass(std::shared_ptr<const ClassLayout> layout);
  // A new zero-based one-dimensional array with every element null.
  ArrayObject& NewArray(TypeSpec elementType, std::size_t length);
  ArrayObject& NewArray(TypeSpec elementType, std::vector<std::int32_t> lengths, std::vector<std::int32_t> lowerBounds,
                        BinaryArrayType shape);

  std::size_t objectCount() const { return objects_.size(); }

  Value root;

 private:
  std::vector<std::unique_ptr<Object>> objects_;
};

// The layout of an enum: a value type with the single Int32 member "value__"
// (or another integral kind for enums of another width).
std::shared_ptr<const ClassLayout> EnumLayout(std::string name, std::string library,
                                              PrimitiveType underlying = PrimitiveType::Int32);
// The layout of the generic list System.Collections.Generic.List`1 of the given element type:
// members _items (an array of the elements), _size and _version.
std::shared_ptr<const ClassLayout> ListLayout(const TypeSpec& element);

// An enum value as the stream holds it.
ClassObject& NewEnum(Graph& graph, std::shared_ptr<const ClassLayout> layout, std::int64_t value);
// A generic list holding `items`, with spare capacity as the runtime's list grows when items are
// added one by one (4, 8, 16, ...) and _version counting those additions.
ClassObject& NewList(Graph& graph, const TypeSpec& element, std::vector<Value> items);

// The elements of a generic list (or of a one-dimensional array); nullopt when the value is
// neither, or when _size does not fit the array it counts.
std::optional<std::span<const Value>> ListItems(const Value& value);

// Capacity of the runtime's list after `count` additions one by one to an empty list.
std::size_t ListCapacityFor(std::size_t count);

}  // namespace engine::serial
