/*
 * Collects the login facts from the engine. The constructors delegate: the one taking only an id
 * reads everything from the running device, and the longer ones run it first and then overwrite
 * single fields. Reads of SystemInfo go through Guarded, so a fact that cannot be read does not
 * stop the login from being built.
 */
#include "sdk/models/login_info.h"

#include "engine/core/application.h"
#include "sdk/base/sdk_version.h"
#include "sdk/utilities/text.h"

namespace qev {
namespace {

constexpr std::int32_t kWebOs = 3;

// The result type follows from the callable, so {} is an empty text for the text readers and 0 for
// the numeric ones.
template <class F>
auto Guarded(F&& read) -> decltype(read()) {
  try {
    return read();
  } catch (...) {
    return {};
  }
}

}  // namespace

LoginInfo::LoginInfo() : sdkVersion(SdkVersionText()) {}

LoginInfo::LoginInfo(const std::string& id) : LoginInfo() {
  appId = Trim(id);
  deviceId = GetDeviceId();
  deviceName = GetDeviceName();
  deviceType = GetDeviceType();
  deviceModel = GetDeviceModel();
  operatingSystemFamily = GetOperatingSystemFamily();
  processorType = GetProcessorType();
  processorCount = GetProcessorCount();
  systemMemorySize = GetSystemMemorySize();
  version = engine::Application::version();
  os = GetOS();
  // Needs os from the line before: on a web build pkName stays empty.
  if (os != kWebOs) pkName = engine::Application::identifier();
}

LoginInfo::LoginInfo(const std::string& id, std::int32_t osCode) : LoginInfo(id) {
  os = osCode;
  version = engine::Application::version();
  // The delegated constructor decided by the real platform. On a web build with osCode 1 it left
  // pkName empty, and it is filled here.
  if (osCode != kWebOs) pkName = engine::Application::identifier();
}

LoginInfo::LoginInfo(const std::string& id, std::string device, std::string appVersion, std::int32_t osCode,
                     std::string packageName)
    : LoginInfo(id) {
  // Only these four fields are replaced; device name, model, processor and memory still describe
  // the running device.
  deviceId = std::move(device);
  version = std::move(appVersion);
  os = osCode;
  pkName = std::move(packageName);
}

std::int32_t LoginInfo::GetOS() {
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::IPhonePlayer: return 2;
    case engine::RuntimePlatform::WebGLPlayer: return kWebOs;
    default: return 1;
  }
}

// A failed device id read gives an empty text and so makes the login invalid. pkName is not
// required, as web builds have none.
bool LoginInfo::IsValid() const { return !appId.empty() && !deviceId.empty() && !version.empty(); }

std::string LoginInfo::GetDeviceId() {
  return Guarded([] { return engine::SystemInfo::deviceUniqueIdentifier(); });
}
std::string LoginInfo::GetDeviceName() {
  return Guarded([] { return engine::SystemInfo::deviceName(); });
}
std::string LoginInfo::GetDeviceModel() {
  return Guarded([] { return engine::SystemInfo::deviceModel(); });
}
std::string LoginInfo::GetProcessorType() {
  return Guarded([] { return engine::SystemInfo::processorType(); });
}
std::int32_t LoginInfo::GetProcessorCount() {
  return Guarded([] { return static_cast<std::int32_t>(engine::SystemInfo::processorCount()); });
}
std::int32_t LoginInfo::GetSystemMemorySize() {
  return Guarded([] { return static_cast<std::int32_t>(engine::SystemInfo::systemMemorySize()); });
}

// Derived from the platform alone, so a web build gives "Unknown" whatever device it runs on.
std::string LoginInfo::GetDeviceType() {
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::Android:
    case engine::RuntimePlatform::IPhonePlayer: return "Handheld";
    case engine::RuntimePlatform::LinuxPlayer:
    case engine::RuntimePlatform::LinuxEditor: return "Desktop";
    default: return "Unknown";
  }
}

std::string LoginInfo::GetOperatingSystemFamily() {
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::LinuxPlayer:
    case engine::RuntimePlatform::LinuxEditor: return "Linux";
    // Android and iOS builds both end up here.
    default: return "Other";
  }
}

}  // namespace qev
