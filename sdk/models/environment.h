#pragma once
// Backend environment: selects the active host set.

namespace qev {

enum class Environment { Production = 0, Development = 1 };

}  // namespace qev
