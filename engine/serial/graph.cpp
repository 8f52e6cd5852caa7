/*
 * Builds and inspects the in-memory object graph. A Graph owns each object on the heap, while a
 * Value holds only a plain pointer to one, so values stay usable as long as their graph keeps the
 * object. A ClassObject takes its slot count from its shared ClassLayout, and members are found by
 * looking up the name's index in that layout. NewEnum and NewList compose these parts into the
 * shapes the runtime uses for enums and generic lists, and ListItems turns such a list back into a
 * span of its used elements.
 */
#include "engine/serial/graph.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace engine::serial {

std::string_view PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "System.Boolean";
    case PrimitiveType::Byte: return "System.Byte";
    case PrimitiveType::Char: return "System.Char";
    case PrimitiveType::Decimal: return "System.Decimal";
    case PrimitiveType::Double: return "System.Double";
    case PrimitiveType::Int16: return "System.Int16";
    case PrimitiveType::Int32: return "System.Int32";
    case PrimitiveType::Int64: return "System.Int64";
    case PrimitiveType::SByte: return "System.SByte";
    case PrimitiveType::Single: return "System.Single";
    case PrimitiveType::TimeSpan: return "System.TimeSpan";
    case PrimitiveType::DateTime: return "System.DateTime";
    case PrimitiveType::UInt16: return "System.UInt16";
    case PrimitiveType::UInt32: return "System.UInt32";
    case PrimitiveType::UInt64: return "System.UInt64";
    case PrimitiveType::String: return "System.String";
    case PrimitiveType::Null: break;
  }
  // Reached for Null, which breaks out of the switch, so a list named after it becomes a list of
  // plain objects.
  return "System.Object";
}

// An element "System.Int32" gives the prefix, then "System.Int32, ", the library and the closing
// brackets.
std::string ListTypeName(std::string_view element, std::string_view library) {
  std::string name(kListTypePrefix);
  name.append(element).append(", ").append(library).append("]]");
  return name;
}

// Scans from hint to the end, then wraps to the front: with 5 members and hint 3 the order is 3,
// 4, 0, 1, 2. A caller walking members in layout order can pass the next expected index and hit on
// the first comparison. A hint out of range counts as 0, so one past the last member is fine.
int ClassLayout::IndexOf(std::string_view member, int hint) const {
  const int count = static_cast<int>(memberNames.size());
  if (hint < 0 || hint >= count) hint = 0;
  for (int i = hint; i < count; ++i) {
    if (memberNames[static_cast<std::size_t>(i)] == member) return i;
  }
  for (int i = 0; i < hint; ++i) {
    if (memberNames[static_cast<std::size_t>(i)] == member) return i;
  }
  return -1;
}

// Stores the bits unchecked; the caller must have extended them to 64 bits already, because
// AsInteger returns them without looking at the width. An Int16 of -1 must arrive as all ones.
Value Value::Raw(PrimitiveType type, std::uint64_t bits) {
  Value v;
  v.kind_ = Kind::Primitive;
  v.primitive_ = type;
  v.bits_ = bits;
  return v;
}

// Going through 32 bits leaves the upper half zero: 1.0f is stored as 0x3F800000, and AsNumber
// narrows to 32 bits again before casting back.
Value Value::Single(float f) { return Raw(PrimitiveType::Single, std::bit_cast<std::uint32_t>(f)); }
Value Value::Double(double d) { return Raw(PrimitiveType::Double, std::bit_cast<std::uint64_t>(d)); }

// A Decimal stays a Primitive by kind but carries its value only as text, so AsString returns it
// while AsInteger and AsNumber give nullopt.
Value Value::Decimal(std::string text) {
  Value v = Raw(PrimitiveType::Decimal, 0);
  v.text_ = std::make_shared<const std::string>(std::move(text));
  return v;
}

Value Value::String(std::shared_ptr<const std::string> text) {
  // A null handle becomes the null value, so a String value built here has text behind it.
  if (!text) return {};
  Value v;
  v.kind_ = Kind::String;
  v.text_ = std::move(text);
  return v;
}

// Takes no ownership: the object must outlive the value. The const is dropped because AsObject,
// AsClass and AsArray hand out mutable pointers.
Value Value::Ref(const Object& object) {
  Value v;
  v.kind_ = Kind::Object;
  v.object_ = const_cast<Object*>(&object);
  return v;
}

std::optional<bool> Value::AsBool() const {
  if (kind_ != Kind::Primitive || primitive_ != PrimitiveType::Boolean) return std::nullopt;
  return bits_ != 0;
}

// Relies on the sign or zero extension done when the value was made, so one cast serves all the
// widths. Char, TimeSpan and DateTime are not counted as integers.
std::optional<std::int64_t> Value::AsInteger() const {
  if (kind_ != Kind::Primitive) return std::nullopt;
  switch (primitive_) {
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Int64:
      return static_cast<std::int64_t>(bits_);
    case PrimitiveType::UInt64:
      // From 2^63 upwards the cast would turn negative, so such values are refused here.
      if (bits_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return static_cast<std::int64_t>(bits_);
    default:
      return std::nullopt;
  }
}

std::optional<double> Value::AsNumber() const {
  if (kind_ != Kind::Primitive) return std::nullopt;
  if (primitive_ == PrimitiveType::Single) return static_cast<double>(std::bit_cast<float>(static_cast<std::uint32_t>(bits_)));
  if (primitive_ == PrimitiveType::Double) return std::bit_cast<double>(bits_);
  // Handled ahead of AsInteger, which would refuse values above the signed range that a double can
  // still approximate.
  if (primitive_ == PrimitiveType::UInt64) return static_cast<double>(bits_);
  if (auto i = AsInteger()) return static_cast<double>(*i);
  return std::nullopt;
}

// object_ is null for the other kinds, so they give nullptr too; the kind tag is what makes the
// static_cast valid.
ClassObject* Value::AsClass() const {
  return object_ && object_->kind() == Object::Kind::Class ? static_cast<ClassObject*>(object_) : nullptr;
}

ArrayObject* Value::AsArray() const {
  return object_ && object_->kind() == Object::Kind::Array ? static_cast<ArrayObject*>(object_) : nullptr;
}

// The layout must not be null. values_ is sized through layout_, since the parameter has been
// moved from by then; this depends on layout_ being declared before values_.
ClassObject::ClassObject(std::shared_ptr<const ClassLayout> layout)
    : Object(Kind::Class), layout_(std::move(layout)), values_(layout_->memberNames.size()) {}

// The pointer refers to the slot itself, so a later Set on that member shows through it.
const Value* ClassObject::Find(std::string_view member) const {
  const int i = layout_->IndexOf(member);
  return i < 0 ? nullptr : &values_[static_cast<std::size_t>(i)];
}

bool ClassObject::Set(std::string_view member, Value value) {
  const int i = layout_->IndexOf(member);
  if (i < 0) return false;
  values_[static_cast<std::size_t>(i)] = std::move(value);
  return true;
}

ArrayObject::ArrayObject(TypeSpec elementType, std::vector<std::int32_t> lengths, std::vector<std::int32_t> lowerBounds,
                         BinaryArrayType shape)
    : Object(Kind::Array),
      elementType_(std::move(elementType)),
      shape_(shape),
      lengths_(std::move(lengths)),
      lowerBounds_(std::move(lowerBounds)) {
  // Lengths {2, 3} give 6 slots. A zero or negative length gives none, and so does an empty list
  // of lengths, which would otherwise leave the product at 1.
  std::size_t total = lengths_.empty() ? 0 : 1;
  for (std::int32_t n : lengths_) total *= static_cast<std::size_t>(n < 0 ? 0 : n);
  elements_.resize(total);
}

ClassObject& Graph::NewClass(std::shared_ptr<const ClassLayout> layout) {
  auto object = std::make_unique<ClassObject>(std::move(layout));
  // Taken before the pointer is moved; the object stays at its heap address when objects_ grows,
  // so the reference stays valid.
  ClassObject& ref = *object;
  objects_.push_back(std::move(object));
  return ref;
}

// The length is kept as a signed 32-bit integer and must fit one.
ArrayObject& Graph::NewArray(TypeSpec elementType, std::size_t length) {
  return NewArray(std::move(elementType), {static_cast<std::int32_t>(length)}, {}, BinaryArrayType::Single);
}

ArrayObject& Graph::NewArray(TypeSpec elementType, std::vector<std::int32_t> lengths, std::vector<std::int32_t> lowerBounds,
                             BinaryArrayType shape) {
  auto array = std::make_unique<ArrayObject>(std::move(elementType), std::move(lengths), std::move(lowerBounds), shape);
  ArrayObject& ref = *array;
  objects_.push_back(std::move(array));
  return ref;
}

std::shared_ptr<const ClassLayout> EnumLayout(std::string name, std::string library, PrimitiveType underlying) {
  auto layout = std::make_shared<ClassLayout>();
  layout->name = std::move(name);
  layout->library = std::move(library);
  layout->memberNames = {std::string(kEnumValueMember)};
  layout->memberTypes = {TypeSpec::Of(underlying)};
  layout->valueType = true;
  return layout;
}

namespace {

// The full name of a list type, paired with the declared type of its _items array; the two must
// describe the same element.
struct ListNames {
  std::string listName;
  TypeSpec items;
};

// Class elements get their array type by appending "[]" to the name, so "Foo" is held in "Foo[]"
// of the same library. Kinds without a case of their own, arrays among them, fall back to a list
// of objects.
ListNames NamesFor(const TypeSpec& element) {
  switch (element.kind) {
    case BinaryType::Primitive:
      return {ListTypeName(PrimitiveTypeName(element.primitive), kSystemLibrary), TypeSpec::PrimitiveArray(element.primitive)};
    case BinaryType::String:
      return {ListTypeName("System.String", kSystemLibrary), TypeSpec::StringArray()};
    case BinaryType::Class:
      return {ListTypeName(element.className, element.library), TypeSpec::Class(element.className + "[]", element.library)};
    case BinaryType::SystemClass:
      return {ListTypeName(element.className, kSystemLibrary), TypeSpec::SystemClass(element.className + "[]")};
    default:
      return {ListTypeName("System.Object", kSystemLibrary), TypeSpec::ObjectArray()};
  }
}

}  // namespace

// The library stays empty, which makes the list a system class. NewList fills the members by
// position, so their order here must match it.
std::shared_ptr<const ClassLayout> ListLayout(const TypeSpec& element) {
  ListNames names = NamesFor(element);
  auto layout = std::make_shared<ClassLayout>();
  layout->name = std::move(names.listName);
  layout->memberNames = {"_items", "_size", "_version"};
  layout->memberTypes = {std::move(names.items), TypeSpec::Of(PrimitiveType::Int32), TypeSpec::Of(PrimitiveType::Int32)};
  return layout;
}

ClassObject& NewEnum(Graph& graph, std::shared_ptr<const ClassLayout> layout, std::int64_t value) {
  // Must be read before the layout is moved into NewClass below. The layout needs at least one
  // member, as slot 0 is written.
  const PrimitiveType type = layout->memberTypes.empty() ? PrimitiveType::Int32 : layout->memberTypes[0].primitive;
  ClassObject& object = graph.NewClass(std::move(layout));
  object.values()[0] = Value::Raw(type, static_cast<std::uint64_t>(value));
  return object;
}

// Counts 1 to 4 give 4, 5 to 8 give 8, and 9 gives 16.
std::size_t ListCapacityFor(std::size_t count) {
  if (count == 0) return 0;
  return count <= 4 ? 4 : std::bit_ceil(count);
}

ClassObject& NewList(Graph& graph, const TypeSpec& element, std::vector<Value> items) {
  ClassObject& list = graph.NewClass(ListLayout(element));
  const std::size_t count = items.size();
  ArrayObject& array = graph.NewArray(element, ListCapacityFor(count));
  auto slots = array.elements();
  for (std::size_t i = 0; i < count; ++i) slots[i] = std::move(items[i]);
  // Primitive arrays hold bare values with no way to mark a null, so spare slots become zeros of
  // the element type. For other kinds they stay null.
  if (element.kind == BinaryType::Primitive) {
    for (std::size_t i = count; i < slots.size(); ++i) slots[i] = Value::Raw(element.primitive, 0);
  }
  list.values()[0] = Value::Ref(array);
  list.values()[1] = Value::Int32(static_cast<std::int32_t>(count));
  list.values()[2] = Value::Int32(static_cast<std::int32_t>(count));
  return list;
}

// The span points into the graph's own array and is valid only while that array lives. A plain
// array yields all its elements; a list yields the first _size of them, so 3 items in 4 slots give
// 3.
std::optional<std::span<const Value>> ListItems(const Value& value) {
  if (const ArrayObject* array = value.AsArray()) {
    if (array->lengths().size() != 1) return std::nullopt;
    return array->elements();
  }
  const ClassObject* list = value.AsClass();
  if (!list) return std::nullopt;
  const Value* items = list->Find("_items");
  const Value* size = list->Find("_size");
  if (!items || !size) return std::nullopt;
  const auto count = size->AsInteger();
  if (!count || *count < 0) return std::nullopt;
  // A list without an array is accepted only when it counts no items.
  if (items->isNull()) {
    if (*count != 0) return std::nullopt;
    return std::span<const Value>{};
  }
  const ArrayObject* array = items->AsArray();
  if (!array || array->lengths().size() != 1) return std::nullopt;
  auto all = array->elements();
  // The count is known to be non-negative here, so the unsigned comparison cannot wrap.
  if (static_cast<std::uint64_t>(*count) > all.size()) return std::nullopt;
  return all.first(static_cast<std::size_t>(*count));
}

}  // namespace engine::serial
