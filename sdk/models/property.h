#pragma once
// One user property to set: a preset name and any JSON value (text, number or flag).

#include <string>

#include "engine/json/json.h"

namespace qev {

enum class PropertyPreset {
  name = 0,
  avatar = 1,
  facebookId = 2,
  email = 3,
  firebaseId = 4,
  lang = 5,
  userType = 6,
  fcmToken = 7,
  scene = 8,
  deviceName = 9,
  qevid = 10,
  receiveData = 11,
};

// The member name ("scene"); a value outside the enum gives its decimal number.
std::string PropertyPresetName(PropertyPreset preset);

class Property {
 public:
  Property(PropertyPreset preset, engine::json::Json propertyValue) : name(preset), value(std::move(propertyValue)) {}

  PropertyPreset name;
  engine::json::Json value;
};

}  // namespace qev
