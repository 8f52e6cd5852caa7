#pragma once
// The pixel size an SVG file rasterises to, read from its root element's width and height without
// rasterising it.

#include <optional>
#include <string_view>
#include <utility>

namespace engine {

// (width, height) when both are whole numbers of pixels ("216" or "216px"); nothing for other
// units, percentages, a missing attribute or text that is not an SVG root.
std::optional<std::pair<int, int>> SvgPixelSize(std::string_view svg);

}  // namespace engine
