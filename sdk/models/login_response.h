#pragma once
// The login answer, read from a 9-element MessagePack array. The three tunables default to the
// current Constants at construction.

#include <cstdint>
#include <string>

#include "sdk/utilities/constants.h"

namespace qev {

class LoginResponse {
 public:
  LoginResponse()
      : logBatchSize(Constants::LogBatchSize()),
        delayTimeSendScore(Constants::DelayTimeSendScore()),
        delaySendTimePlay(Constants::DelaySendTimePlay()) {}

  std::string accessToken;
  std::int64_t utcTime = 0;  // server UTC, ticks of 100 ns since 0001-01-01
  std::string userId;
  std::int32_t logBatchSize;
  std::int32_t delayTimeSendScore;
  std::int32_t delaySendTimePlay;
  bool isTest = false;
  bool isNew = false;
  bool allowTracking = false;

  friend bool operator==(const LoginResponse&, const LoginResponse&) = default;
};

}  // namespace qev
