#pragma once
// Remote config answer: environment, event-delivery table and host table (general JSON mapper).

#include <map>
#include <optional>
#include <string>

#include "sdk/analytics/event_type.h"
#include "sdk/base/serializable_object.h"
#include "sdk/models/environment.h"

namespace qev {

class ConfigResponse : public SerializableObject<ConfigResponse> {
 public:
  Environment environment = Environment::Production;
  std::optional<std::string> data;
  bool enableLogError = false;
  std::map<std::string, analytics::EventType> eventTypes;
  std::map<std::string, std::string> domains;

  ENGINE_JSON_FIELDS(environment, data, enableLogError, eventTypes, domains)
};

}  // namespace qev
