#pragma once
// The SDK's process-wide host table: the source hosts that the remote config may replace, the hosts
// in force for the current environment and the fixed config host, and the URLs built from them.
// Every value is a base URL (scheme and host, no trailing slash). Hosts are read and replaced whole,
// so background senders may read them while the main thread changes them.

#include <map>
#include <string>
#include <string_view>

#include "sdk/base/request_content_type.h"
#include "sdk/models/environment.h"
#include "sdk/utilities/atomic_text.h"

namespace qev {

class DomainHelper {
 public:
  // Source hosts.
  static AtomicText _domainSSO;
  static AtomicText _domainQEVProd;
  static AtomicText _domainQEVDev;
  static AtomicText _domainGame;
  static AtomicText _domainAds;
  static AtomicText _domainAnalytic;
  static AtomicText _domainSessionTime;
  // Fixed config host and the active hosts.
  static AtomicText domainQEVConfig;
  static AtomicText domainQEV;
  static AtomicText domainSSO;
  static AtomicText domainGame;
  static AtomicText domainAds;
  static AtomicText domainAnalytic;
  static AtomicText domainSessionTime;

  // Reads "game", "qevProd", "qevDev", "sso", "ads", "qevAnalytic", "qevSessionTime" in this order into
  // the source hosts. A missing key throws std::out_of_range there (earlier keys stay replaced). A value
  // that is not an https base URL (http only for loopback) is logged and ignored. Active hosts are
  // untouched until the next SetDomain(environment).
  static void SetDomain(const std::map<std::string, std::string>& domains);
  // Makes the active hosts those of the environment; any other value changes nothing.
  static void SetDomain(Environment environment);

  static std::string FormatUrl(std::string_view domain, std::string_view api);
  static std::string GetLoginUrl(RequestContentType requestContentType);
  static std::string GetLogEventUrl(RequestContentType requestContentType);
  static std::string GetConfigUrl();

  // True for "https://host[:port]" and, for loopback hosts, "http://host[:port]".
  static bool IsAcceptedHost(std::string_view value);

  // Every source host and the config host become `base` (a backend of one host, such as a local one),
  // the production set active. False, changing nothing, when `base` is not an accepted host.
  static bool PointAllHostsAt(std::string_view base);

  // Back to the built-in hosts, the production set active.
  static void ResetToBuiltIn();
};

}  // namespace qev
