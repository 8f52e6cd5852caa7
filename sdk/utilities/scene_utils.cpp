/*
 * Stateless helpers that work on their arguments alone, apart from the random source. Time
 * conversions go through 64-bit ticks counted from the epoch below, and the formatters split whole
 * minutes or seconds by integer division. Hashing and random text rest on OpenSSL, and a failure
 * there is thrown rather than returned.
 */
#include "sdk/utilities/scene_utils.h"

#include <openssl/rand.h>
#include <openssl/evp.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "sdk/utilities/utils.h"

namespace qev {
namespace {

constexpr std::int64_t kEpochTicks = 630'822'816'000'000'000;  // 2000-01-01
constexpr double kTicksPerSecond = 10'000'000.0;

std::int32_t TruncateToInt(float value) {
  // Casting NaN or an out-of-range float to int is undefined, so these cases are answered first.
  // The bound is 2^31, which a float holds exactly, unlike the largest int.
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// {n:0} / {n:00}: at least `digits` digits, a minus sign in front of negative values.
std::string Padded(std::int64_t value, int digits) {
  std::string text = std::to_string(value < 0 ? -value : value);
  if (static_cast<int>(text.size()) < digits) text.insert(0, static_cast<std::size_t>(digits) - text.size(), '0');
  return value < 0 ? "-" + text : text;
}

}  // namespace

double Utils::ConvertToUnixTime(DateTime time) {
  return static_cast<double>(ToTicks(time) - kEpochTicks) / kTicksPerSecond;
}

DateTime Utils::ConvertFromUnixTime(double timeStamp) {
  const double offset = std::round(timeStamp * kTicksPerSecond);
  // Written as a negated range test so that NaN, for which every comparison is false, is refused
  // too. It must precede the cast to an integer.
  if (!(offset >= -static_cast<double>(kEpochTicks) && offset <= static_cast<double>(kMaxTicks - kEpochTicks))) {
    throw std::out_of_range("Value to add was out of range.");
  }
  const std::int64_t ticks = kEpochTicks + static_cast<std::int64_t>(offset);
  // Doubles of this size cannot hold every tick, so the limits are checked again exactly in
  // integers.
  if (ticks < kMinTicks || ticks > kMaxTicks) throw std::out_of_range("Value to add was out of range.");
  return DateTimeFromTicks(ticks);
}

std::int32_t Utils::GetHours(float totalSeconds) { return TruncateToInt(totalSeconds / 3600.0f); }
// For 3725 seconds, 62.08 minutes modulo 60 leaves 2; the hours are 1 and the seconds 5.
std::int32_t Utils::GetMinutes(float totalSeconds) { return TruncateToInt(std::fmod(totalSeconds / 60.0f, 60.0f)); }
std::int32_t Utils::GetSeconds(float totalSeconds) { return TruncateToInt(std::fmod(totalSeconds, 60.0f)); }

std::string Utils::FormatTime(std::int32_t timeMinute) {
  const std::int64_t minutes = timeMinute;
  // 125 gives "2:05:00" and 45 gives "45:00".
  if (minutes >= 60 || minutes <= -60) return Padded(minutes / 60, 1) + ":" + Padded(minutes % 60, 2) + ":00";
  return Padded(minutes % 60, 2) + ":00";
}

std::string Utils::FormatTimeSecond(std::int32_t timeSecond) {
  const std::int64_t seconds = timeSecond;
  // Whole minutes less those in full hours: 3725 gives 62 - 60 = 2, hence "1:02:05".
  const std::int64_t m = seconds / 60 - (seconds / 3600) * 60;
  if (seconds >= 3600 || seconds <= -3600) {
    return Padded(seconds / 3600, 1) + ":" + Padded(m, 2) + ":" + Padded(seconds % 60, 2);
  }
  return Padded(m, 2) + ":" + Padded(seconds % 60, 2);
}

std::u16string Utils::XOROperator(std::u16string_view input, std::u16string_view key) {
  std::u16string output(input);
  if (key.empty()) return output;
  // Applying the same key twice restores the input. With a key of two units, index 3 uses key[1].
  for (std::size_t i = 0; i < output.size(); ++i) output[i] = static_cast<char16_t>(output[i] ^ key[i % key.size()]);
  return output;
}

std::string Utils::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(rawNonce.data(), rawNonce.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
    throw std::runtime_error("SHA-256 digest failed");
  }
  // Only the `length` bytes written are converted, not the larger buffer.
  return Utilities::Utils::ToHexString(std::span<const std::uint8_t>(digest, length));
}

std::string Utils::GenerateRandomString(std::int32_t length) {
  if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
  static constexpr std::string_view kCharset = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
  std::string result;
  result.reserve(static_cast<std::size_t>(length));
  while (result.size() < static_cast<std::size_t>(length)) {
    unsigned char random[16];
    if (RAND_bytes(random, sizeof random) != 1) throw std::runtime_error("the cryptographic random source failed");
    for (unsigned char byte : random) {
      if (result.size() == static_cast<std::size_t>(length)) break;
      // The set has 64 characters, so a byte of 64 or more is discarded and each character stays
      // equally likely: 10 gives 'A', 200 is skipped. About a quarter of the bytes are used, hence
      // the outer loop.
      if (byte < kCharset.size()) result.push_back(kCharset[byte]);
    }
  }
  return result;
}

}  // namespace qev
