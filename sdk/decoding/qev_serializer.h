#pragma once
// Decoding entry point for answer bodies: never throws. On failure it writes one error line and
// returns T's default (an absent record or list, the empty text, 0).

#include <cstdint>
#include <exception>
#include <span>
#include <string>

#include "sdk/base/nullable.h"
#include "sdk/decoding/response_resolver.h"
#include "sdk/decoding/type_name.h"

namespace qev {

class QEVSerializer {
 public:
  template <class T>
  static Nullable<T> Deserialize(std::span<const std::uint8_t> buffer, const ResponseResolver& resolver) {
    try {
      return resolver.GetFormatter<T>()->Deserialize(buffer);
    } catch (const std::exception& e) {
      LogFailure(TypeFullNameFor<T>(), e.what());
    } catch (...) {
      LogFailure(TypeFullNameFor<T>(), "unknown error");
    }
    return Nullable<T>{};
  }

 private:
  static void LogFailure(const std::string& typeName, const char* message);
};

}  // namespace qev
