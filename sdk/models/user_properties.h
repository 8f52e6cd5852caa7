#pragma once
// Parsed answer of the user-properties request (general JSON mapper).

#include <cstdint>
#include <optional>
#include <string>

#include "sdk/base/serializable_object.h"

namespace qev {

class UserProperties : public SerializableObject<UserProperties> {
 public:
  std::optional<nlohmann::ordered_map<std::string, engine::json::Json>> data;
  double iapRevenue = 0;
  std::int32_t iapCount = 0;
  double maxIAP = 0;
  double avgIAP = 0;

  ENGINE_JSON_FIELDS(data, iapRevenue, iapCount, maxIAP, avgIAP)
};

}  // namespace qev
