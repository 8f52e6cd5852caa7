#pragma once
// For tests whose scene or component starts the SDK but that need no backend: every SDK host points
// at a closed loopback port, so the requests fail at once and nothing leaves the machine.

#include "sdk/utilities/domain_helper.h"

namespace testing_support {

inline void PointSdkAtNoBackend() { qev::DomainHelper::PointAllHostsAt("http://127.0.0.1:9"); }

}  // namespace testing_support
