#pragma once
// Decoders of answer bodies: bytes in, a value of T out (see Nullable for what "no value" is).

#include <cstdint>
#include <span>

#include "sdk/base/nullable.h"

namespace qev {

template <class T = void>
class IResponseFormatter;

template <>
class IResponseFormatter<void> {
 public:
  virtual ~IResponseFormatter() = default;
};

template <class T>
class IResponseFormatter : public IResponseFormatter<void> {
 public:
  virtual Nullable<T> Deserialize(std::span<const std::uint8_t> buffer) const = 0;
};

}  // namespace qev
