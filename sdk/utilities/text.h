#pragma once
// Small text helpers of the SDK: trimming and lenient decimal parsing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qev {

// Removes leading and trailing white space (blank, tab, line breaks, vertical tab, form feed).
std::string Trim(std::string_view text);

// A decimal integer with optional surrounding white space and one leading sign; nothing for any
// other text or a value that does not fit.
std::optional<std::int64_t> TryParseInt64(std::string_view text);
std::optional<std::int32_t> TryParseInt32(std::string_view text);

}  // namespace qev
