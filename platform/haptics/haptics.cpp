/*
 * Turns haptic requests into log lines and entries of a list that can be read back. Haptic and
 * Vibrate append through Record, and one mutex guards the list and the flag that says whether
 * patterns can play.
 */
#include "platform/haptics/haptics.h"

#include <mutex>
#include <string>

#include "engine/core/log.h"

namespace platform {

namespace {

struct State {
  std::mutex mutex;
  std::vector<HapticCall> calls;
  bool patternsSupported = true;
};

// Built on first use, so callers need no start-up order.
State& state() {
  static State s;
  return s;
}

void Record(const HapticCall& call) {
  std::lock_guard lock(state().mutex);
  state().calls.push_back(call);
}

}  // namespace

std::string_view ToString(HapticTypes type) {
  switch (type) {
    case HapticTypes::Selection: return "Selection";
    case HapticTypes::Success: return "Success";
    case HapticTypes::Warning: return "Warning";
    case HapticTypes::Failure: return "Failure";
    case HapticTypes::LightImpact: return "LightImpact";
    case HapticTypes::MediumImpact: return "MediumImpact";
    case HapticTypes::HeavyImpact: return "HeavyImpact";
    case HapticTypes::RigidImpact: return "RigidImpact";
    case HapticTypes::SoftImpact: return "SoftImpact";
    case HapticTypes::None: return "None";
  }
  return "None";
}

void Haptics::Haptic(HapticTypes type, bool defaultToRegularVibrate, bool allowRumble, int controllerId) {
  bool supported;
  {
    // Released before Record, which locks the same non-recursive mutex.
    std::lock_guard lock(state().mutex);
    supported = state().patternsSupported;
  }
  // played follows the support flag even when the fallback is used: an unsupported Success with
  // fallback leaves a Pattern entry with played false, then a Vibration entry with played true.
  HapticCall call{HapticCall::Kind::Pattern, type, defaultToRegularVibrate, allowRumble, controllerId, supported};
  Record(call);
  std::string line = "[Haptics] pattern " + std::string(ToString(type));
  if (allowRumble) line += " (rumble on controller " + std::to_string(controllerId) + ")";
  if (!supported) line += defaultToRegularVibrate ? ": not supported, vibrating instead" : ": not supported";
  engine::Debug::Log(line);
  if (!supported && defaultToRegularVibrate) Vibrate();
}

void Haptics::Vibrate() {
  Record(HapticCall{HapticCall::Kind::Vibration, HapticTypes::None, false, false, -1, true});
  engine::Debug::Log("[Haptics] vibrate");
}

void Haptics::SetPatternsSupported(bool supported) {
  std::lock_guard lock(state().mutex);
  state().patternsSupported = supported;
}

std::vector<HapticCall> Haptics::calls() {
  std::lock_guard lock(state().mutex);
  // Returned as a copy, so the caller can read it without the lock.
  return state().calls;
}

void Haptics::Reset() {
  std::lock_guard lock(state().mutex);
  state().calls.clear();
  // Restored too, so one test's setting does not reach the next.
  state().patternsSupported = true;
}

}  // namespace platform
