#pragma once
// Stand-in for the device's haptics library: predefined haptic patterns and the plain vibration.
// Nothing shakes here; every request is logged at info level and kept in a record that tests read
// and clear. A test can also declare the device unable to play patterns, in which case a pattern
// falls back to the plain vibration only when the caller asked for that fallback.

#include <string_view>
#include <vector>

namespace platform {

enum class HapticTypes { Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact, None };
std::string_view ToString(HapticTypes type);

struct HapticCall {
  enum class Kind { Pattern, Vibration };
  Kind kind = Kind::Pattern;
  HapticTypes type = HapticTypes::None;  // the pattern asked for (None for a plain vibration)
  bool defaultToRegularVibrate = false;
  bool allowRumble = false;
  int controllerId = -1;
  bool played = true;  // false: the device could not play it and no fallback was asked for
  bool operator==(const HapticCall&) const = default;
};

class Haptics {
 public:
  // Plays a predefined pattern. defaultToRegularVibrate: vibrate plainly when the device cannot
  // play patterns; allowRumble: also rumble a game controller (controllerId, -1 for any).
  static void Haptic(HapticTypes type, bool defaultToRegularVibrate = false, bool allowRumble = true, int controllerId = -1);
  // One plain device vibration.
  static void Vibrate();

  // Test side.
  static void SetPatternsSupported(bool supported);
  // Every request since the last Reset, in order (a fallback vibration is a call of its own).
  static std::vector<HapticCall> calls();
  static void Reset();
};

}  // namespace platform
