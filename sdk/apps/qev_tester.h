#pragma once
// The tester report: the app's ad-integration ids, package name and signing-certificate hash, sent
// after a login answer that marks the user as a tester.

#include <string>

#include "sdk/models/app_info.h"

namespace qev {

class QEVTester {
 public:
  static std::string CheckAppInfoUrl();
  // Fills the record's package name and certificate hash, then posts it; failures reach only
  // QEVClient::OnApiError.
  static void SendAppInfo(AppInfo& appInfo);
};

}  // namespace qev
