#pragma once
// Answer of the app-update check; the game acts on forceUpdate 0 (optional) and 1 (forced).

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/base/serializable_object.h"

namespace qev {

class UpdateInfo : public SerializableObject<UpdateInfo> {
 public:
  std::int32_t forceUpdate = 0;
  std::optional<std::string> version;
  std::optional<std::string> message;
  std::optional<std::string> link;

  ENGINE_JSON_FIELDS(forceUpdate, version, message, link)
};

}  // namespace qev
