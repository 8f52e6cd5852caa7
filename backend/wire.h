#pragma once
// The backend's own reading and writing of the SDK's MessagePack bodies (positional arrays), kept
// apart from the SDK's formatters so that each side checks the other.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend::wire {

struct LoginRequest {
  std::string appId;
  std::string deviceId;
  std::string version;
  std::int64_t os = 0;
  std::string pkName;
  std::string sdkVersion;
  std::string deviceName;
  std::string deviceModel;
  std::string deviceType;
  std::string operatingSystemFamily;
  std::string processorType;
  std::int64_t processorCount = 0;
  std::int64_t systemMemorySize = 0;
};

struct LoginAnswer {
  std::string accessToken;
  std::int64_t utcTime = 0;
  std::string userId;
  std::int32_t logBatchSize = 10;
  std::int32_t delayTimeSendScore = 20;
  std::int32_t delaySendTimePlay = 0;
  bool isTest = false;
  bool isNew = false;
  bool allowTracking = true;
};

struct Event {
  std::string name;
  std::vector<std::pair<std::string, std::string>> parameters;

  // The value of the first parameter of that name, if any.
  std::optional<std::string> Find(std::string_view key) const;
};

// Each returns nothing and fills `error` when the bytes are not the expected form.
std::optional<LoginRequest> DecodeLoginRequest(std::string_view bytes, std::string* error);
std::optional<std::vector<Event>> DecodeEventBatch(std::string_view bytes, std::string* error);

std::string EncodeLoginAnswer(const LoginAnswer& answer);
std::string EncodeEventBatch(const std::vector<Event>& events);

// Server UTC now in ticks of 100 ns since 0001-01-01.
std::int64_t UtcNowTicks();

}  // namespace backend::wire
