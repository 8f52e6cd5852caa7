#pragma once
// JSON for plain records, over nlohmann-json. Two tools share one field list per record:
//
//   struct Stage {
//     int level = 1;
//     std::string name;
//     std::vector<Item> items;            // lists of records, texts, numbers, flags, enums
//     std::optional<std::string> note;    // absent values travel as null
//     ENGINE_JSON_FIELDS(level, name, items, note)
//   };
//   std::string text = engine::json::ToJson(stage);            // {"level":1,"name":"",...}
//   std::string file = engine::json::ToJson(stage, true);      // indented by four blanks
//   std::string err;
//   std::optional<Stage> back = engine::json::FromJson<Stage>(text, &err);  // nullopt + err on failure
//   bool ok = engine::json::FromJson(text, stage, &err);       // or into an existing record
//
// Nothing here throws: reads come back as false / nullopt with the reason (malformed text, "JSON member
// 'items[].id': expected an integer"); writes replace invalid UTF-8 in texts with U+FFFD.
// ToJson / FromJson are the plain-record tool: public fields by their exact names in declared order,
// members the record does not know are ignored and a missing member keeps the field's default; the top
// level must be an object. It does not handle maps or "any value" fields: they are left out when
// writing and keep their defaults when reading. A record that derives from another
// lists the base first: `template <class V> void Visit(V& v) { Base::Visit(v); v("x", x); }` (and the
// same as a const member), or ENGINE_JSON_FIELDS_WITH_BASE(Base, x).
//
// SerializeObject / DeserializeObject are the general object mapper: the same records plus maps of text
// keys (std::map, nlohmann::ordered_map, ...) as JSON objects and nlohmann::json values as "any value".
// Both write ordered_json, so members leave in declared (or insertion) order. Enums travel as integers.
// A member of the wrong JSON type is an error (the whole read fails), JSON null keeps the default.

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::json {

using Json = nlohmann::ordered_json;

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

inline constexpr int kMaximumDepth = 256;

// The document of a JSON text, member order kept, in time linear in the text's size (an object's
// members are not searched one by one as the ordered map does). Throws Error for malformed text and
// for documents nested deeper than kMaximumDepth, refused before anything recursive (copy, dump)
// walks them. A repeated member name keeps its first place and takes its last value.
Json Parse(std::string_view text);

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
concept JsonValue = std::is_same_v<T, nlohmann::json> || std::is_same_v<T, nlohmann::ordered_json>;

template <class T>
concept TextMap = requires {
  typename T::key_type;
  typename T::mapped_type;
} && std::is_same_v<typename T::key_type, std::string> && !JsonValue<T>;

struct FieldCounter {
  template <class F>
  void operator()(const char*, F&) {}
};

template <class T>
concept Record = requires(T& t, FieldCounter& c) { t.Visit(c); };

enum class Tool { PlainRecord, ObjectMapper };

// Where a reader stands, built into text only when a read fails.
struct Path {
  const Path* parent = nullptr;
  std::string_view name;
};

[[noreturn]] void Fail(const Path& path, std::string_view what);

template <Tool tool, class T>
Json Write(const T& value);
template <Tool tool, class T>
void Read(const Json& in, T& out, const Path& path);

// Fields the plain-record tool passes over.
template <class F>
struct IsMapLike : std::bool_constant<TextMap<F> || JsonValue<F>> {};
template <class F>
struct IsMapLike<std::optional<F>> : IsMapLike<F> {};
template <Tool tool, class F>
constexpr bool kSkipped = tool == Tool::PlainRecord && IsMapLike<F>::value;

template <Tool tool>
struct Writer {
  Json* object;
  template <class F>
  void operator()(const char* name, const F& field) {
    if constexpr (!kSkipped<tool, F>) (*object)[name] = Write<tool>(field);
  }
};

template <Tool tool>
struct Reader {
  const Json* object;
  const Path* path;
  template <class F>
  void operator()(const char* name, F& field) {
    if constexpr (!kSkipped<tool, F>) {
      auto it = object->find(name);
      if (it != object->end()) Read<tool>(*it, field, Path{path, name});
    }
  }
};

template <Tool tool, class T>
Json Write(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_arithmetic_v<T>) {
    return Json(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (JsonValue<T>) {
    static_assert(tool == Tool::ObjectMapper, "the plain-record tool has no 'any value' fields");
    return Json(value);
  } else if constexpr (IsOptional<T>::value) {
    return value ? Write<tool>(*value) : Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    Json array = Json::array();
    for (const auto& item : value) array.push_back(Write<tool>(item));
    return array;
  } else if constexpr (TextMap<T>) {
    static_assert(tool == Tool::ObjectMapper, "the plain-record tool has no maps");
    Json object = Json::object();
    for (const auto& [key, item] : value) object[key] = Write<tool>(item);
    return object;
  } else {
    static_assert(Record<T>, "not a JSON type: give the record a field list (ENGINE_JSON_FIELDS)");
    Json object = Json::object();
    Writer<tool> writer{&object};
    value.Visit(writer);
    return object;
  }
}

template <class I>
I ReadInteger(const Json& in, const Path& path) {
  if (in.is_number_unsigned()) {
    auto v = in.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<I>::max())) Fail(path, "integer out of range");
    return static_cast<I>(v);
  }
  if (in.is_number_integer()) {
    auto v = in.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<I>) {
      if (v < 0) Fail(path, "integer out of range");
      if (static_cast<std::uint64_t>(v) > std::numeric_limits<I>::max()) Fail(path, "integer out of range");
    } else {
      if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max()) Fail(path, "integer out of range");
    }
    return static_cast<I>(v);
  }
  if (in.is_number_float()) {
    // An integral float (1.0) is accepted when it fits.
    double d = in.get<double>();
    if (std::isfinite(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0 && std::trunc(d) == d) {
      return ReadInteger<I>(Json(static_cast<std::int64_t>(d)), path);
    }
  }
  Fail(path, "expected an integer");
}

template <Tool tool, class T>
void Read(const Json& in, T& out, const Path& path) {
  if constexpr (IsOptional<T>::value) {
    if (in.is_null()) {
      out.reset();
      return;
    }
    typename T::value_type value{};
    Read<tool>(in, value, path);
    out = std::move(value);
    return;
  } else if constexpr (JsonValue<T>) {
    static_assert(tool == Tool::ObjectMapper, "the plain-record tool has no 'any value' fields");
    out = T(in);
    return;
  } else {
    if (in.is_null()) return;
    if constexpr (std::is_same_v<T, bool>) {
      if (!in.is_boolean()) Fail(path, "expected true or false");
      out = in.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
      out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(in, path));
    } else if constexpr (std::is_integral_v<T>) {
      out = ReadInteger<T>(in, path);
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!in.is_number()) Fail(path, "expected a number");
      out = in.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!in.is_string()) Fail(path, "expected a string");
      out = in.get<std::string>();
    } else if constexpr (IsVector<T>::value) {
      if (!in.is_array()) Fail(path, "expected an array");
      T items;
      items.reserve(in.size());
      for (const auto& element : in) {
        typename T::value_type item{};
        Read<tool>(element, item, Path{&path, "[]"});
        items.push_back(std::move(item));
      }
      out = std::move(items);
    } else if constexpr (TextMap<T>) {
      static_assert(tool == Tool::ObjectMapper, "the plain-record tool has no maps");
      if (!in.is_object()) Fail(path, "expected an object");
      T map;
      for (const auto& [key, element] : in.items()) {
        typename T::mapped_type item{};
        Read<tool>(element, item, Path{&path, key});
        // The document's names are unique: an insertion-ordered map takes them at its end unsearched.
        if constexpr (requires { typename T::Container; }) {
          static_cast<typename T::Container&>(map).emplace_back(key, std::move(item));
        } else {
          map.emplace(key, std::move(item));
        }
      }
      out = std::move(map);
    } else {
      static_assert(Record<T>, "not a JSON type: give the record a field list (ENGINE_JSON_FIELDS)");
      if (!in.is_object()) Fail(path, "expected an object");
      Reader<tool> reader{&in, &path};
      out.Visit(reader);
    }
  }
}

inline std::string Dump(const Json& value, bool pretty) {
  return value.dump(pretty ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

template <Tool tool, class T>
bool ParseInto(std::string_view text, T& out, std::string* error) {
  try {
    Json document = Parse(text);
    if constexpr (tool == Tool::PlainRecord) {
      if (!document.is_object()) throw Error("JSON text is not an object");
    }
    T value{};
    Read<tool>(document, value, Path{});
    out = std::move(value);
    return true;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
}

}  // namespace detail

// Plain-record tool. `pretty` indents by four blanks (files); the default is compact (wire).
template <class T>
std::string ToJson(const T& record, bool pretty = false) {
  static_assert(detail::Record<T>, "ToJson takes a record with a field list");
  return detail::Dump(detail::Write<detail::Tool::PlainRecord>(record), pretty);
}
template <class T>
Json ToJsonValue(const T& record) {
  return detail::Write<detail::Tool::PlainRecord>(record);
}

// Reads a record from a JSON object. On failure returns false, leaves `out` untouched and, when asked,
// puts the reason in `error`.
template <class T>
bool FromJson(std::string_view text, T& out, std::string* error = nullptr) {
  static_assert(detail::Record<T>, "FromJson reads a record with a field list");
  return detail::ParseInto<detail::Tool::PlainRecord>(text, out, error);
}
template <class T>
std::optional<T> FromJson(std::string_view text, std::string* error = nullptr) {
  T value{};
  if (!FromJson(text, value, error)) return std::nullopt;
  return value;
}

// General object mapper: records, maps and any value.
template <class T>
std::string SerializeObject(const T& value, bool pretty = false) {
  return detail::Dump(detail::Write<detail::Tool::ObjectMapper>(value), pretty);
}
template <class T>
Json SerializeObjectValue(const T& value) {
  return detail::Write<detail::Tool::ObjectMapper>(value);
}
template <class T>
bool DeserializeObject(std::string_view text, T& out, std::string* error = nullptr) {
  return detail::ParseInto<detail::Tool::ObjectMapper>(text, out, error);
}
template <class T>
std::optional<T> DeserializeObject(std::string_view text, std::string* error = nullptr) {
  T value{};
  if (!DeserializeObject(text, value, error)) return std::nullopt;
  return value;
}

}  // namespace engine::json

// Field list of a record, in declared order; the JSON member names are the field names.
#define ENGINE_JSON_FIELD_(v, field) v(#field, field);
#define ENGINE_JSON_EXPAND_(x) x
#define ENGINE_JSON_CAT_(a, b) ENGINE_JSON_CAT2_(a, b)
#define ENGINE_JSON_CAT2_(a, b) a##b
#define ENGINE_JSON_COUNT_(...)                                                                                 \
  ENGINE_JSON_EXPAND_(ENGINE_JSON_COUNT_N_(__VA_ARGS__, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, \
                                             10, 9, 8, 7, 6, 5, 4, 3, 2, 1))
#define ENGINE_JSON_COUNT_N_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, \
                              _20, _21, _22, _23, _24, N, ...)                                                       \
  N
#define ENGINE_JSON_E1_(v, a) ENGINE_JSON_FIELD_(v, a)
#define ENGINE_JSON_E2_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E1_(v, __VA_ARGS__))
#define ENGINE_JSON_E3_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E2_(v, __VA_ARGS__))
#define ENGINE_JSON_E4_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E3_(v, __VA_ARGS__))
#define ENGINE_JSON_E5_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E4_(v, __VA_ARGS__))
#define ENGINE_JSON_E6_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E5_(v, __VA_ARGS__))
#define ENGINE_JSON_E7_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E6_(v, __VA_ARGS__))
#define ENGINE_JSON_E8_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E7_(v, __VA_ARGS__))
#define ENGINE_JSON_E9_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E8_(v, __VA_ARGS__))
#define ENGINE_JSON_E10_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E9_(v, __VA_ARGS__))
#define ENGINE_JSON_E11_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E10_(v, __VA_ARGS__))
#define ENGINE_JSON_E12_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E11_(v, __VA_ARGS__))
#define ENGINE_JSON_E13_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E12_(v, __VA_ARGS__))
#define ENGINE_JSON_E14_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E13_(v, __VA_ARGS__))
#define ENGINE_JSON_E15_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E14_(v, __VA_ARGS__))
#define ENGINE_JSON_E16_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E15_(v, __VA_ARGS__))
#define ENGINE_JSON_E17_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E16_(v, __VA_ARGS__))
#define ENGINE_JSON_E18_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E17_(v, __VA_ARGS__))
#define ENGINE_JSON_E19_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E18_(v, __VA_ARGS__))
#define ENGINE_JSON_E20_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E19_(v, __VA_ARGS__))
#define ENGINE_JSON_E21_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E20_(v, __VA_ARGS__))
#define ENGINE_JSON_E22_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E21_(v, __VA_ARGS__))
#define ENGINE_JSON_E23_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E22_(v, __VA_ARGS__))
#define ENGINE_JSON_E24_(v, a, ...) ENGINE_JSON_FIELD_(v, a) ENGINE_JSON_EXPAND_(ENGINE_JSON_E23_(v, __VA_ARGS__))
#define ENGINE_JSON_EACH_(v, ...) \
  ENGINE_JSON_EXPAND_(ENGINE_JSON_CAT_(ENGINE_JSON_E, ENGINE_JSON_CAT_(ENGINE_JSON_COUNT_(__VA_ARGS__), _))(v, __VA_ARGS__))

#define ENGINE_JSON_FIELDS(...)                                       \
  template <class OnelineVisitor_>                                     \
  void Visit(OnelineVisitor_& oneline_v_) {                            \
    ENGINE_JSON_EACH_(oneline_v_, __VA_ARGS__)                        \
  }                                                                    \
  template <class OnelineVisitor_>                                     \
  void Visit(OnelineVisitor_& oneline_v_) const {                      \
    ENGINE_JSON_EACH_(oneline_v_, __VA_ARGS__)                        \
  }

#define ENGINE_JSON_FIELDS_WITH_BASE(Base, ...)                       \
  template <class OnelineVisitor_>                                     \
  void Visit(OnelineVisitor_& oneline_v_) {                            \
    Base::Visit(oneline_v_);                                           \
    ENGINE_JSON_EACH_(oneline_v_, __VA_ARGS__)                        \
  }                                                                    \
  template <class OnelineVisitor_>                                     \
  void Visit(OnelineVisitor_& oneline_v_) const {                      \
    Base::Visit(oneline_v_);                                           \
    ENGINE_JSON_EACH_(oneline_v_, __VA_ARGS__)                        \
  }
