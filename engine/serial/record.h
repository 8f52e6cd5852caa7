/*
 * Maps C++ structs to and from the object stream through one member list per type. For writing,
 * LayoutBuilder turns the list into a cached class layout, then TypedWriter runs the same list to
 * emit the values and queues nested records and lists for later. Reading goes through a Graph:
 * Deserialize parses the bytes, FromGraph checks the root's class name, and TypedReader runs the
 * list with a MemberReader that looks members up by name. Both writing passes must meet the same
 * members in the same order, because the values carry no names.
 */
#pragma once
// Typed records over the binary object stream: a C++ struct is written and read as a named class
// with its members, without building a graph by hand.
//
// A record names its class and lists its members once; the same list serves writing and reading:
//
//   inline constexpr std::string_view kGameLibrary = "Game, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
//
//   enum class UnlockType : std::int32_t { None = 0, Star = 4 };
//   constexpr engine::serial::TypeName SerialEnumType(UnlockType) { return {"UnlockType", kGameLibrary}; }
//
//   struct SaveData {
//     std::string name;
//     UnlockType unlockType = UnlockType::Star;
//     static constexpr engine::serial::TypeName kSerialType{"SaveData", kGameLibrary};
//     static void SerialMembers(auto& m, auto& self) {
//       m("name", self.name);
//       m("unlockType", self.unlockType);
//     }
//   };
//   struct StageData : SaveData {                      // a derived record lists its base's members too
//     int level = 0;
//     static constexpr engine::serial::TypeName kSerialType{"StageData", kGameLibrary};
//     static void SerialMembers(auto& m, auto& self) {
//       SaveData::SerialMembers(m, self);
//       m("level", self.level);
//     }
//   };
//
//   engine::serial::WriteResult bytes = engine::serial::Serialize(stage);
//   engine::serial::LoadResult<StageData> back = engine::serial::Deserialize<StageData>(bytes.bytes);
//
// Member kinds and how they are stored:
// - bool, 8- to 64-bit integers, float, double: primitives of the matching kind.
// - std::string: a string (read from null as empty); std::optional<std::string>: a string or null.
// - an enum with SerialEnumType (found by argument-dependent lookup): an inline value type with
//   the member "value__" of its underlying integer kind.
// - a record, by value or as std::optional (null when empty): a separate object referred to.
// - std::vector of records, arithmetic values or strings: the runtime's generic list
//   (System.Collections.Generic.List`1 with _items, _size, _version).
// Reading matches members by name: a member the stream lacks keeps the value it had, members the
// record does not list are ignored, and numbers convert between kinds when the value fits. A
// member of another kind, or a root of another class, fails the whole read.

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/serial/graph.h"
#include "engine/serial/graph_io.h"
#include "engine/serial/nrbf.h"
#include "engine/serial/stream_writer.h"

namespace engine::serial {

template <class T>
concept Record = std::is_class_v<T> && requires {
  { T::kSerialType } -> std::convertible_to<TypeName>;
};

template <class E>
concept SerialEnum = std::is_enum_v<E> && requires(E e) {
  { SerialEnumType(e) } -> std::convertible_to<TypeName>;
};

template <Record T>
struct LoadResult {
  std::optional<T> value;
  std::string error;  // empty on success
  // The stream is sound but its root is an object of another class.
  bool wrongRoot = false;
  bool ok() const { return error.empty(); }
};

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
  using Inner = T;
};

// Character types are left out because PrimitiveOf judges by size and sign alone and would store
// char as a one-byte integer. As it is, a char member ends in the static_assert of SpecOf.
template <class T>
constexpr bool kArithmetic = std::is_arithmetic_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, wchar_t> &&
                             !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

// Picks the kind by size and signedness, not by the type's name, so long becomes Int32 where it
// has 4 bytes and Int64 where it has 8. bool is tested first, since it counts as unsigned and
// would otherwise come out as Byte.
template <class T>
constexpr PrimitiveType PrimitiveOf() {
  if constexpr (std::is_same_v<T, bool>) {
    return PrimitiveType::Boolean;
  } else if constexpr (std::is_floating_point_v<T>) {
    return sizeof(T) == 4 ? PrimitiveType::Single : PrimitiveType::Double;
  } else if constexpr (std::is_signed_v<T>) {
    return sizeof(T) == 1 ? PrimitiveType::SByte
           : sizeof(T) == 2 ? PrimitiveType::Int16
           : sizeof(T) == 4 ? PrimitiveType::Int32
                            : PrimitiveType::Int64;
  } else {
    return sizeof(T) == 1 ? PrimitiveType::Byte
           : sizeof(T) == 2 ? PrimitiveType::UInt16
           : sizeof(T) == 4 ? PrimitiveType::UInt32
                            : PrimitiveType::UInt64;
  }
}

// Asserted in the last else of the if constexpr chains, where the kinds it names are already
// handled, so it is false there. Because it depends on F, it fires only for a type that gets that
// far.
template <class F>
constexpr bool kSupported = kArithmetic<F> || std::is_same_v<F, std::string> || std::is_same_v<F, std::optional<std::string>> ||
                            SerialEnum<F> || Record<F>;

// The element's name and library inside a list's type name.
template <class X>
TypeName ElementName() {
  if constexpr (Record<X>) {
    return X::kSerialType;
  } else if constexpr (std::is_same_v<X, std::string>) {
    return {"System.String", kSystemLibrary};
  } else {
    static_assert(kArithmetic<X>, "a list holds records, arithmetic values or strings");
    return {PrimitiveTypeName(PrimitiveOf<X>()), kSystemLibrary};
  }
}

template <class X>
TypeSpec ElementSpec() {
  if constexpr (Record<X>) {
    return TypeSpec::Class(std::string(X::kSerialType.name), std::string(X::kSerialType.library));
  } else if constexpr (std::is_same_v<X, std::string>) {
    return TypeSpec::String();
  } else {
    return TypeSpec::Of(PrimitiveOf<X>());
  }
}

template <class F>
TypeSpec SpecOf() {
  // The order of the tests matters for std::optional<std::string>: it has to be caught before the
  // IsOptional branch, which accepts only records.
  if constexpr (kArithmetic<F>) {
    return TypeSpec::Of(PrimitiveOf<F>());
  } else if constexpr (std::is_same_v<F, std::string> || std::is_same_v<F, std::optional<std::string>>) {
    return TypeSpec::String();
  } else if constexpr (SerialEnum<F>) {
    const TypeName type = SerialEnumType(F{});
    return TypeSpec::Class(std::string(type.name), std::string(type.library));
  } else if constexpr (Record<F>) {
    return TypeSpec::Class(std::string(F::kSerialType.name), std::string(F::kSerialType.library));
  } else if constexpr (IsOptional<F>::value) {
    static_assert(Record<typename IsOptional<F>::Inner>, "std::optional holds a record or a string");
    return SpecOf<typename IsOptional<F>::Inner>();
  } else if constexpr (IsVector<F>::value) {
    using X = typename IsVector<F>::Element;
    const TypeName element = ElementName<X>();
    return TypeSpec::SystemClass(ListTypeName(element.name, element.library));
  } else {
    static_assert(kSupported<F>, "unsupported member type");
    return {};
  }
}

// Takes the writer's place when SerialMembers runs: it looks at the static type F of a member and
// ignores the value, so the layout is the same for an empty and a filled optional.
struct LayoutBuilder {
  ClassLayout* layout;
  template <class F>
  void operator()(std::string_view name, const F&) {
    layout->memberNames.emplace_back(name);
    layout->memberTypes.push_back(SpecOf<F>());
  }
};

template <Record T>
const ClassLayout& LayoutOf() {
  // Built on the first call and shared afterwards, once even with several threads. The probe
  // supplies only types, so SerialMembers must list its members unconditionally: if it skipped one
  // depending on the object's contents, the values written would no longer line up with this
  // layout.
  static const ClassLayout layout = [] {
    ClassLayout made;
    made.name = T::kSerialType.name;
    made.library = T::kSerialType.library;
    LayoutBuilder builder{&made};
    const T probe{};
    T::SerialMembers(builder, probe);
    return made;
  }();
  return layout;
}

template <SerialEnum E>
const ClassLayout& EnumLayoutOf() {
  static const std::shared_ptr<const ClassLayout> layout = [] {
    const TypeName type = SerialEnumType(E{});
    return EnumLayout(std::string(type.name), std::string(type.library), PrimitiveOf<std::underlying_type_t<E>>());
  }();
  return *layout;
}

template <class X>
const ClassLayout& ListLayoutOf() {
  static const std::shared_ptr<const ClassLayout> layout = ListLayout(ElementSpec<X>());
  return *layout;
}

template <class X>
const TypeSpec& ElementSpecOf() {
  static const TypeSpec elementType = ElementSpec<X>();
  return elementType;
}

// Writes breadth-first with a worklist instead of recursion: a nested record or list leaves a
// reference in place and is queued, so its members never land among its owner's. The queue keeps
// raw pointers into the root, which must stay alive and unchanged until WriteRoot returns. Unlike
// GraphWriter it does not look for shared objects, since records and lists are held by value.
class TypedWriter {
 public:
  explicit TypedWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  template <Record T>
  void WriteRoot(const T& root) {
    const std::int32_t id = out_.NextId();
    out_.Header(id);
    Schedule(&root, id, &WriteRecordThunk<T>);
    // Indexed, with each entry copied, because the thunk may call Schedule, and a growing vector
    // would invalidate iterators and references.
    for (std::size_t next = 0; next < pending_.size(); ++next) {
      const Pending p = pending_[next];
      p.write(*this, p.object, p.id);
    }
    out_.MessageEnd();
  }

  // The name is not needed, as values follow by position the layout given to ClassRecord.
  // SerialMembers has to pass the member itself and not a temporary, since Field may queue its
  // address.
  template <class F>
  void operator()(std::string_view, const F& field) {
    Field(field);
  }

 private:
  using Thunk = void (*)(TypedWriter&, const void*, std::int32_t);
  struct Pending {
    const void* object;
    std::int32_t id;
    Thunk write;
  };

  void Schedule(const void* object, std::int32_t id, Thunk write) { pending_.push_back({object, id, write}); }

  template <Record T>
  static void WriteRecordThunk(TypedWriter& w, const void* object, std::int32_t id) {
    w.out_.ClassRecord(id, LayoutOf<T>());
    T::SerialMembers(w, *static_cast<const T*>(object));
  }

  template <class X>
  static void WriteListThunk(TypedWriter& w, const void* object, std::int32_t id) {
    const auto& list = *static_cast<const std::vector<X>*>(object);
    w.out_.ClassRecord(id, ListLayoutOf<X>());
    const std::int32_t items = w.out_.NextId();
    w.out_.Reference(items);
    w.Schedule(object, items, &WriteItemsThunk<X>);
    // These fill _size and _version; the version simply repeats the element count.
    w.out_.Int32(static_cast<std::int32_t>(list.size()));
    w.out_.Int32(static_cast<std::int32_t>(list.size()));
  }

  template <class X>
  static void WriteItemsThunk(TypedWriter& w, const void* object, std::int32_t id) {
    const auto& list = *static_cast<const std::vector<X>*>(object);
    // The array is as long as the list's capacity, not its size, and every slot must be filled.
    // With 5 items and a capacity of 8, 3 fillers follow: nulls for records and strings, zero
    // values for primitives, which have no null. The capacity must not be below the size, or the
    // subtraction would wrap round.
    const std::size_t capacity = ListCapacityFor(list.size());
    const auto length = static_cast<std::int32_t>(capacity);
    if constexpr (Record<X>) {
      const std::int32_t lengths[] = {length};
      w.out_.BinaryArray(id, BinaryArrayType::Single, lengths, {}, ElementSpecOf<X>());
      for (const X& item : list) w.Field(item);
      w.out_.Nulls(capacity - list.size());
    } else if constexpr (std::is_same_v<X, std::string>) {
      w.out_.ArraySingleString(id, length);
      for (const std::string& item : list) w.out_.StringValue(item);
      w.out_.Nulls(capacity - list.size());
    } else {
      w.out_.ArraySinglePrimitive(id, length, PrimitiveOf<X>());
      for (const X& item : list) w.Field(item);
      for (std::size_t i = list.size(); i < capacity; ++i) w.Field(X{});
    }
  }

  template <class F>
  void Field(const F& field) {
    if constexpr (std::is_same_v<F, bool>) {
      out_.Bool(field);
    } else if constexpr (kArithmetic<F>) {
      out_.Fixed(field);
    } else if constexpr (std::is_same_v<F, std::string>) {
      out_.StringValue(field);
    } else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
      if (field) {
        out_.StringValue(*field);
      } else {
        out_.Null();
      }
    } else if constexpr (SerialEnum<F>) {
      // A value type is written in place, without a reference, under a negated id as in
      // GraphWriter; its single member value follows at once.
      out_.ClassRecord(-out_.NextId(), EnumLayoutOf<F>());
      out_.Fixed(static_cast<std::underlying_type_t<F>>(field));
    } else if constexpr (Record<F>) {
      const std::int32_t id = out_.NextId();
      out_.Reference(id);
      Schedule(&field, id, &WriteRecordThunk<F>);
    } else if constexpr (IsOptional<F>::value) {
      if (field) {
        Field(*field);
      } else {
        out_.Null();
      }
    } else if constexpr (IsVector<F>::value) {
      const std::int32_t id = out_.NextId();
      out_.Reference(id);
      Schedule(&field, id, &WriteListThunk<typename IsVector<F>::Element>);
    } else {
      static_assert(kSupported<F>, "unsupported member type");
    }
  }

  StreamWriter out_;
  std::vector<Pending> pending_;
};

// Copies a graph into typed records by recursion. Depth stops cycles in the graph, and the budget
// stops a small graph whose shared objects are copied anew at each reference. ReadGraph's own
// limits do not cover this, because a record holds copies where the graph holds references.
class TypedReader {
 public:
  explicit TypedReader(std::size_t budget) : budget_(budget) {}

  template <Record T>
  bool ReadRecord(const ClassObject& object, T& out, int depth) {
    // The root has depth 0 and a record held directly by another is one deeper, so depth 64 passes
    // and 65 fails. A record in a list counts as two deeper, one for the list and one for itself.
    if (depth > kMaxDepth) return Fail("records nest too deeply");
    if (budget_ == 0) return Fail("object graph exceeds the value limit");
    --budget_;
    MemberReader members{this, &object, 0, depth};
    T::SerialMembers(members, out);
    return error_.empty();
  }

  const std::string& error() const { return error_; }

  bool Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
    return false;
  }

 private:
  static constexpr int kMaxDepth = 64;

  struct MemberReader {
    TypedReader* reader;
    const ClassObject* object;
    // Where the next member is expected: one past the last one found, which is right when stream
    // and record list their members in the same order.
    int hint;
    int depth = 0;

    template <class F>
    void operator()(std::string_view name, F& field) {
      if (!reader->error_.empty()) return;
      const int index = object->layout().IndexOf(name, hint);
      if (index < 0) return;
      hint = index + 1;
      if (!reader->Field(object->values()[static_cast<std::size_t>(index)], field, depth)) {
        // Assigned directly because Fail would keep the old text. Each level puts its own prefix
        // in front, so a nested failure reads from the outside in, as in "member pos of Stage:
        // member x of Point: expected a number".
        reader->error_ = "member " + std::string(name) + " of " + object->layout().name + ": " + reader->error_;
      }
    }
  };

  template <class F>
  bool Integer(const Value& value, F& field) {
    const auto v = value.AsInteger();
    if (v) {
      if constexpr (std::is_signed_v<F>) {
        if (*v >= std::numeric_limits<F>::min() && *v <= std::numeric_limits<F>::max()) {
          field = static_cast<F>(*v);
          return true;
        }
      } else {
        // The sign is tested before the cast, because -1 as uint64 would be the largest value and
        // pass for a 64-bit field. For an 8-bit field 255 fits and 300 is out of range.
        if (*v >= 0 && static_cast<std::uint64_t>(*v) <= std::numeric_limits<F>::max()) {
          field = static_cast<F>(*v);
          return true;
        }
      }
      return Fail("value out of range");
    }
    // Reached when AsInteger yields nothing: a UInt64 is then taken from its raw bits, and only an
    // unsigned 64-bit field can take it.
    if constexpr (sizeof(F) == 8 && !std::is_signed_v<F>) {
      if (value.kind() == Value::Kind::Primitive && value.primitiveType() == PrimitiveType::UInt64) {
        field = static_cast<F>(value.bits());
        return true;
      }
    }
    return Fail("expected an integer");
  }

  template <class F>
  bool Field(const Value& value, F& field, int depth) {
    if constexpr (std::is_same_v<F, bool>) {
      const auto v = value.AsBool();
      if (!v) return Fail("expected a boolean");
      field = *v;
      return true;
    } else if constexpr (std::is_floating_point_v<F>) {
      const auto v = value.AsNumber();
      if (!v) return Fail("expected a number");
      field = static_cast<F>(*v);
      return true;
    } else if constexpr (kArithmetic<F>) {
      return Integer(value, field);
    } else if constexpr (std::is_same_v<F, std::string>) {
      if (value.isNull()) {
        field.clear();
        return true;
      }
      if (value.kind() != Value::Kind::String) return Fail("expected a string");
      field = *value.AsString();
      return true;
    } else if constexpr (std::is_same_v<F, std::optional<std::string>>) {
      if (value.isNull()) {
        field.reset();
        return true;
      }
      if (value.kind() != Value::Kind::String) return Fail("expected a string");
      field = *value.AsString();
      return true;
    } else if constexpr (SerialEnum<F>) {
      using U = std::underlying_type_t<F>;
      const Value* raw = &value;
      // The enum may come as an object with value__ or as a bare integer; either way the number
      // only has to fit the underlying type and need not be a named enumerator.
      if (const ClassObject* boxed = value.AsClass()) {
        raw = boxed->Find(kEnumValueMember);
        if (!raw) return Fail("enum without value__");
      }
      U v{};
      if (!Integer(*raw, v)) return false;
      field = static_cast<F>(v);
      return true;
    } else if constexpr (Record<F>) {
      if (value.isNull()) return true;
      const ClassObject* object = value.AsClass();
      if (!object) return Fail("expected an object");
      return ReadRecord(*object, field, depth + 1);
    } else if constexpr (IsOptional<F>::value) {
      using R = typename IsOptional<F>::Inner;
      if (value.isNull()) {
        field.reset();
        return true;
      }
      const ClassObject* object = value.AsClass();
      if (!object) return Fail("expected an object");
      // Filled apart and moved in at the end, so a failed read leaves the optional untouched. It
      // starts from defaults, not from what the optional held before.
      R made{};
      if (!ReadRecord(*object, made, depth + 1)) return false;
      field = std::move(made);
      return true;
    } else if constexpr (IsVector<F>::value) {
      using X = typename IsVector<F>::Element;
      if (value.isNull()) return true;
      const auto items = ListItems(value);
      if (!items) return Fail("expected a list");
      // The items are charged before reserve allocates for them. A record element costs a second
      // unit in ReadRecord, so a list of 3 non-null records uses 6 units, plus what their own
      // members cost.
      if (items->size() > budget_) return Fail("object graph exceeds the value limit");
      budget_ -= items->size();
      F list;
      list.reserve(items->size());
      for (const Value& item : *items) {
        X element{};
        if (!item.isNull() && !Field(item, element, depth + 1)) return false;
        list.push_back(std::move(element));
      }
      field = std::move(list);
      return true;
    } else {
      static_assert(kSupported<F>, "unsupported member type");
      return false;
    }
  }

  std::size_t budget_;
  std::string error_;
};

}  // namespace detail

// The stream of one record graph rooted at `root`.
template <Record T>
WriteResult Serialize(const T& root) {
  WriteResult result;
  result.bytes.reserve(4096);
  detail::TypedWriter writer(result.bytes);
  writer.WriteRoot(root);
  return result;
}

// Fills `out` from a graph whose root is an object of T's class.
template <Record T>
std::string FromGraph(const Graph& graph, T& out, const ReadLimits& limits = {}) {
  const ClassObject* root = graph.root.AsClass();
  if (!root) return "the root is not an object";
  if (root->layout().name != T::kSerialType.name) {
    return "the root is a " + root->layout().name + ", not a " + std::string(T::kSerialType.name);
  }
  detail::TypedReader reader(limits.maxValues);
  // The result is ignored because error() says the same. Members are read straight into out, so
  // after a failure it keeps those read so far.
  reader.ReadRecord(*root, out, 0);
  return reader.error();
}

template <Record T>
LoadResult<T> Deserialize(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {}) {
  LoadResult<T> result;
  ReadResult read = ReadGraph(bytes, limits);
  if (!read.ok()) {
    result.error = std::move(read.error);
    return result;
  }
  const ClassObject* root = read.graph.root.AsClass();
  // Lets a caller tell another class from a broken stream; FromGraph then finds the same mismatch
  // and supplies the message. A root that is no class object, such as a string, leaves this false
  // and still fails.
  result.wrongRoot = root && root->layout().name != T::kSerialType.name;
  T value{};
  result.error = FromGraph(read.graph, value, limits);
  if (result.ok()) result.value = std::move(value);
  return result;
}

}  // namespace engine::serial
