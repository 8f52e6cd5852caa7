#pragma once
// Time, text and nonce helpers offered to games. The time epoch here is 2000-01-01 00:00:00 UTC.

#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/utilities/ticks.h"

namespace qev {

class Utils {
 public:
  // Seconds from the epoch to `time`.
  static double ConvertToUnixTime(DateTime time);
  // The UTC time `timeStamp` seconds after the epoch; throws std::out_of_range outside the tick range
  // (and for a value that is not a number).
  static DateTime ConvertFromUnixTime(double timeStamp);

  // Whole hours, minutes of the hour and seconds of the minute, truncated toward zero. A value that is
  // not a number gives 0; beyond the int range the nearest int.
  static std::int32_t GetHours(float totalSeconds);
  static std::int32_t GetMinutes(float totalSeconds);
  static std::int32_t GetSeconds(float totalSeconds);

  // "h:mm:00" from a magnitude of 60 minutes, else "mm:00".
  static std::string FormatTime(std::int32_t timeMinute);
  // "h:mm:ss" from a magnitude of 3600 seconds, else "mm:ss".
  static std::string FormatTimeSecond(std::int32_t timeSecond);

  // Each 16-bit code unit of `input` XOR the key's unit at the same index modulo the key's length.
  // An empty key gives the input unchanged.
  static std::u16string XOROperator(std::u16string_view input, std::u16string_view key);

  // Lower-case hex SHA-256 of the UTF-8 bytes of rawNonce (64 characters).
  static std::string GenerateSHA256NonceFromRawNonce(std::string_view rawNonce);
  // `length` characters drawn from a cryptographic source; throws std::invalid_argument
  // ("Expected nonce to have positive length") for a length of 0 or less.
  static std::string GenerateRandomString(std::int32_t length);
};

}  // namespace qev
