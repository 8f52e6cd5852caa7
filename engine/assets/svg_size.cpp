/*
 * Finds an SVG's size by plain text search instead of parsing XML. SvgPixelSize cuts out the slice
 * from "<svg" up to the next '>' and runs PixelAttribute over it for width and then height. If
 * either lookup fails the whole result is empty, so a caller never gets one dimension alone.
 */
#include "engine/assets/svg_size.h"

#include <cctype>

namespace engine {

namespace {

// A whole positive number of pixels named `name` among the attributes of one tag.
std::optional<int> PixelAttribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // The whitespace test keeps longer names from matching: in stroke-width="2" width="64" the
    // first hit follows a '-' and is passed over, so width gives 64.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    const char quote = tag[i++];
    const size_t end = tag.find(quote, i);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view value = tag.substr(i, end - i);
    if (value.ends_with("px")) value.remove_suffix(2);
    // Six digits at most keep the number at 999999 or less, so int cannot overflow.
    if (value.empty() || value.size() > 6) return std::nullopt;
    int number = 0;
    for (char c : value) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      number = number * 10 + (c - '0');
    }
    return number > 0 ? std::optional<int>(number) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::pair<int, int>> SvgPixelSize(std::string_view svg) {
  const size_t open = svg.find("<svg");
  if (open == std::string_view::npos || open + 4 >= svg.size() || !std::isspace(static_cast<unsigned char>(svg[open + 4]))) {
    return std::nullopt;
  }
  const size_t close = svg.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view tag = svg.substr(open, close - open);
  auto width = PixelAttribute(tag, "width");
  auto height = PixelAttribute(tag, "height");
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

}  // namespace engine
