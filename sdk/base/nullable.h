#pragma once
// What a decoder hands back for a type: records and lists may be absent (std::optional), texts are
// never absent (the empty text), numbers and enums are plain values (0 by default).

#include <optional>
#include <string>
#include <type_traits>

namespace qev {

template <class T>
struct NullableOf {
  using type = std::conditional_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, T, std::optional<T>>;
};
template <>
struct NullableOf<std::string> {
  using type = std::string;
};

template <class T>
using Nullable = typename NullableOf<T>::type;

}  // namespace qev
