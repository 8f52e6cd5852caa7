#pragma once
// User properties at the backend. Only what the client calls is declared here so far.

#include <vector>

#include "sdk/models/property.h"

namespace qev {

class QEVUser {
 public:
  static void SetUserProperties(const std::vector<Property>& properties);
};

}  // namespace qev
