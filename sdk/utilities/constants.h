#pragma once
// The SDK's tunables that a login answer may replace. Each value is read and written whole.

#include <cstdint>

namespace qev {

class Constants {
 public:
  // Events per analytics batch (start 10).
  static std::int32_t LogBatchSize();
  static void SetLogBatchSize(std::int32_t value);
  // Least seconds between two score sends (start 20).
  static std::int32_t DelayTimeSendScore();
  static void SetDelayTimeSendScore(std::int32_t value);
  // Period in seconds of the real-time play log; 0 switches it off (start 0).
  static std::int32_t DelaySendTimePlay();
  static void SetDelaySendTimePlay(std::int32_t value);
};

}  // namespace qev
