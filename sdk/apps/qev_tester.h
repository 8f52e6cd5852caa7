#pragma once
// The tester report. Only what the client calls is declared here so far.

#include "sdk/models/app_info.h"

namespace qev {

class QEVTester {
 public:
  static void SendAppInfo(AppInfo& appInfo);
};

}  // namespace qev
