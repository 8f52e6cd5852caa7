#pragma once
// JSON error body of a failed request.

#include <optional>
#include <string>

#include "sdk/base/serializable_object.h"

namespace qev {

class ErrorMessage : public SerializableObject<ErrorMessage> {
 public:
  std::optional<std::string> Message;

  ENGINE_JSON_FIELDS(Message)
};

}  // namespace qev
