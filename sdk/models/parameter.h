#pragma once
// One analytics event parameter: a text name and a text value.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>

namespace qev {

class Parameter {
 public:
  Parameter() = default;
  Parameter(std::string key, std::string text) : name(std::move(key)), value(std::move(text)) {}
  // An absent value becomes the empty text.
  Parameter(std::string key, const char* text) : name(std::move(key)), value(text ? text : "") {}
  Parameter(std::string key, const std::optional<std::string>& text)
      : name(std::move(key)), value(text.value_or(std::string())) {}
  template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>)
  Parameter(std::string key, I number) : name(std::move(key)), value(std::to_string(static_cast<std::int64_t>(number))) {}
  Parameter(std::string key, double number) : name(std::move(key)), value(Text(number)) {}

  // A number's text: up to 15 significant digits, full stop as decimal separator.
  static std::string Text(double number);

  std::string name;
  std::string value;

  friend bool operator==(const Parameter&, const Parameter&) = default;
};

}  // namespace qev
