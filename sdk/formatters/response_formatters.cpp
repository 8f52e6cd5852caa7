#include "sdk/formatters/response_formatters.h"

#include "sdk/extension/json_helper.h"

namespace qev::formatters {
namespace {

// Length of the valid UTF-8 sequence at `at`, or 0.
std::size_t Utf8SequenceLength(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::uint8_t lead = bytes[at];
  std::size_t length = 0;
  std::uint32_t point = 0;
  if (lead < 0x80) return 1;
  if ((lead & 0xe0) == 0xc0) {
    length = 2;
    point = lead & 0x1f;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3;
    point = lead & 0x0f;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4;
    point = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((bytes[at + i] & 0xc0) != 0x80) return 0;
    point = (point << 6) | (bytes[at + i] & 0x3f);
  }
  static constexpr std::uint32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  if (point < kMinimum[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff)) return 0;
  return length;
}

}  // namespace

std::string StringFormatter::Deserialize(std::span<const std::uint8_t> buffer) const {
  // Invalid sequences become U+FFFD, as a lenient UTF-8 decoder does.
  std::string text;
  text.reserve(buffer.size());
  for (std::size_t at = 0; at < buffer.size();) {
    const std::size_t length = Utf8SequenceLength(buffer, at);
    if (length == 0) {
      text.append("\xef\xbf\xbd");
      ++at;
    } else {
      text.append(reinterpret_cast<const char*>(buffer.data() + at), length);
      at += length;
    }
  }
  return text;
}

std::optional<std::vector<MailBoxItem>> MailBoxItemFormatter::Deserialize(std::span<const std::uint8_t> buffer) const {
  if (buffer.empty()) return std::vector<MailBoxItem>{};
  const std::string_view text(reinterpret_cast<const char*>(buffer.data()), buffer.size());
  return JsonHelper::ArrayFromJson<MailBoxItem>(text);
}

}  // namespace qev::formatters
