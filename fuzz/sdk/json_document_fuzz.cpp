// The JSON document builder against the library's own parser: the same documents (member order and
// repeated names included) and the same texts refused, within the nesting bound.

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/json/json.h"

namespace {

int Depth(const engine::json::Json& value) {
  int deepest = 0;
  if (value.is_structured()) {
    for (const auto& item : value) {
      const int depth = Depth(item);
      if (depth > deepest) deepest = depth;
    }
    return deepest + 1;
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<engine::json::Json> built;
  try {
    built = engine::json::Parse(text);
  } catch (const engine::json::Error&) {
  }
  const engine::json::Json expected = engine::json::Json::parse(text, nullptr, false);
  if (expected.is_discarded()) {
    if (built) std::abort();
    return 0;
  }
  if (!built) {
    if (Depth(expected) <= engine::json::kMaximumDepth) std::abort();
    return 0;
  }
  if (*built != expected) std::abort();
  return 0;
}
