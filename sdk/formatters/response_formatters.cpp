/*
 * Decodes raw answer bytes into text or the mail list, keeping no state between calls.
 */
#include "sdk/formatters/response_formatters.h"

#include "sdk/extension/json_helper.h"
#include "sdk/utilities/text.h"

namespace qev::formatters {

std::string StringFormatter::Deserialize(std::span<const std::uint8_t> buffer) const {
  // Invalid sequences become U+FFFD, as a lenient UTF-8 decoder does.
  std::string text;
  text.reserve(buffer.size());
  for (std::size_t at = 0; at < buffer.size();) {
    const std::size_t length = Utf8SequenceLength(buffer, at);
    if (length == 0) {
      // One bad byte is replaced and skipped, so the loop always advances and resumes at the next
      // byte: 41 FF 42 gives "A", U+FFFD, "B".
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
  // Must come first: wrapping an empty text for ArrayFromJson would leave "Items" without a value,
  // which is malformed JSON.
  if (buffer.empty()) return std::vector<MailBoxItem>{};
  const std::string_view text(reinterpret_cast<const char*>(buffer.data()), buffer.size());
  return JsonHelper::ArrayFromJson<MailBoxItem>(text);
}

}  // namespace qev::formatters
