#pragma once
// The login request: application, device and SDK facts, sent as a 13-element MessagePack array.

#include <cstdint>
#include <string>

namespace qev {

class LoginInfo {
 public:
  LoginInfo();
  explicit LoginInfo(const std::string& appId);
  LoginInfo(const std::string& appId, std::int32_t os);
  // The given device id, version, os and package name replace those of the reading device, untrimmed.
  LoginInfo(const std::string& appId, std::string deviceId, std::string version, std::int32_t os, std::string pkName);

  std::string appId;
  std::string deviceId;
  std::string version;
  std::int32_t os = 0;
  std::string pkName;
  std::string sdkVersion;
  std::string deviceName;
  std::string deviceModel;
  std::string deviceType;
  std::string operatingSystemFamily;
  std::string processorType;
  std::int32_t processorCount = 0;
  std::int32_t systemMemorySize = 0;

  // 2 on iOS builds, 3 on web builds, 1 on every other build.
  static std::int32_t GetOS();
  bool IsValid() const;

  // Device facts; any failure gives the empty text or 0.
  static std::string GetDeviceId();
  static std::string GetDeviceName();
  static std::string GetDeviceType();
  static std::string GetDeviceModel();
  static std::string GetOperatingSystemFamily();
  static std::string GetProcessorType();
  static std::int32_t GetProcessorCount();
  static std::int32_t GetSystemMemorySize();

  friend bool operator==(const LoginInfo&, const LoginInfo&) = default;
};

}  // namespace qev
