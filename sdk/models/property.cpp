/*
 * Turns a preset into its name by using the enum's number as an index into a fixed table.
 */
#include "sdk/models/property.h"

#include <array>
#include <string_view>

namespace qev {

std::string PropertyPresetName(PropertyPreset preset) {
  // The order must follow the PropertyPreset numbers: scene is 8 and takes the ninth entry.
  static constexpr std::array<std::string_view, 12> kNames = {
      "name", "avatar", "facebookId", "email", "firebaseId", "lang",
      "userType", "fcmToken", "scene", "deviceName", "qevid", "receiveData"};
  const auto index = static_cast<int>(preset);
  if (index >= 0 && index < static_cast<int>(kNames.size())) return std::string(kNames[static_cast<std::size_t>(index)]);
  return std::to_string(index);
}

}  // namespace qev
