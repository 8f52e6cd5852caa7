#pragma once
// The stateless answer decoders: text, plain-record JSON and the mail list.

#include <string>
#include <vector>

#include "engine/json/json.h"
#include "sdk/formatters/response_formatter.h"
#include "sdk/models/mail_box_item.h"

namespace qev::formatters {

// The UTF-8 text of the bytes; the empty text for empty or undecodable bytes.
class StringFormatter final : public IResponseFormatter<std::string> {
 public:
  std::string Deserialize(std::span<const std::uint8_t> buffer) const override;
};

// T read by the plain-record JSON reader; T's default for an empty body; throws on malformed JSON.
template <class T>
class JsonFormatter final : public IResponseFormatter<T> {
 public:
  Nullable<T> Deserialize(std::span<const std::uint8_t> buffer) const override {
    if (buffer.empty()) return Nullable<T>{};
    if constexpr (engine::json::detail::Record<T>) {
      T value{};
      std::string error;
      const std::string_view text(reinterpret_cast<const char*>(buffer.data()), buffer.size());
      if (!engine::json::FromJson(text, value, &error)) throw engine::json::Error(error);
      return value;
    } else {
      throw engine::json::Error("JSON must represent an object type.");
    }
  }
};

// The mail list: an empty list for an empty body, else JsonHelper::ArrayFromJson of MailBoxItem.
class MailBoxItemFormatter final : public IResponseFormatter<std::vector<MailBoxItem>> {
 public:
  std::optional<std::vector<MailBoxItem>> Deserialize(std::span<const std::uint8_t> buffer) const override;
};

}  // namespace qev::formatters
