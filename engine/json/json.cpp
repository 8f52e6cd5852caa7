#include "engine/json/json.h"

#include <vector>

namespace engine::json::detail {

void Fail(const Path& path, std::string_view what) {
  std::vector<std::string_view> names;
  for (const Path* p = &path; p; p = p->parent) {
    if (!p->name.empty()) names.push_back(p->name);
  }
  std::string where;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!where.empty() && *it != "[]") where += '.';
    where.append(*it);
  }
  if (where.empty()) where = "(top)";
  throw Error("JSON member '" + where + "': " + std::string(what));
}

}  // namespace engine::json::detail
