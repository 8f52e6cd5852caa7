#pragma once
// Small text helpers of the SDK: trimming, splitting, lenient decimal parsing and UTF-8 checks.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qev {

// Removes leading and trailing white space (blank, tab, line breaks, vertical tab, form feed).
std::string Trim(std::string_view text);

// A decimal integer with optional surrounding white space and one leading sign; nothing for any
// other text or a value that does not fit.
std::optional<std::int64_t> TryParseInt64(std::string_view text);
std::optional<std::int32_t> TryParseInt32(std::string_view text);

// The text split at every separator, empty parts kept ("a||b" gives "a", "", "b").
std::vector<std::string_view> Split(std::string_view text, char separator);

// Length of the valid UTF-8 sequence starting at `at` (1 for ASCII), or 0 for an invalid, overlong or
// cut-off one, a surrogate, or a code point beyond U+10FFFF.
std::size_t Utf8SequenceLength(std::span<const std::uint8_t> bytes, std::size_t at);

}  // namespace qev
