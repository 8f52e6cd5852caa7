/*
 * Keeps two layers of hosts: the sources, with a leading underscore, and the active ones that most
 * URLs are built from. Remote values pass a syntax check into the sources, and choosing an
 * environment then copies sources to active hosts, so a new source has no effect before that
 * second step. The config host stands outside this copy. Each host is replaced atomically but the
 * set is not, so a concurrent reader may briefly see old and new hosts side by side.
 */
#include "sdk/utilities/domain_helper.h"

#include <array>
#include <stdexcept>

#include "engine/core/log.h"

namespace qev {

AtomicText DomainHelper::_domainSSO{QEV_HOST_SSO};
AtomicText DomainHelper::_domainQEVProd{QEV_HOST_PROD};
AtomicText DomainHelper::_domainQEVDev{QEV_HOST_DEV};
AtomicText DomainHelper::_domainGame{QEV_HOST_GAME};
AtomicText DomainHelper::_domainAds{QEV_HOST_ADS};
AtomicText DomainHelper::_domainAnalytic{QEV_HOST_ANALYTIC};
AtomicText DomainHelper::_domainSessionTime{QEV_HOST_SESSION_TIME};
AtomicText DomainHelper::domainQEVConfig{QEV_HOST_CONFIG};
// The active hosts start from the same macros as the production sources, so URLs can be built
// before any environment is chosen.
AtomicText DomainHelper::domainQEV{QEV_HOST_PROD};
AtomicText DomainHelper::domainSSO{QEV_HOST_SSO};
AtomicText DomainHelper::domainGame{QEV_HOST_GAME};
AtomicText DomainHelper::domainAds{QEV_HOST_ADS};
AtomicText DomainHelper::domainAnalytic{QEV_HOST_ANALYTIC};
AtomicText DomainHelper::domainSessionTime{QEV_HOST_SESSION_TIME};

namespace {

bool IsHostChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool IsLoopback(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return dots == 3;
}

}  // namespace

bool DomainHelper::IsAcceptedHost(std::string_view value) {
  bool https = false;
  if (value.rfind("https://", 0) == 0) {
    https = true;
    value.remove_prefix(8);
  } else if (value.rfind("http://", 0) == 0) {
    value.remove_prefix(7);
  } else {
    return false;
  }
  // What remains is the authority alone: no path, query, fragment or user part.
  std::string_view host = value;
  std::string_view port;
  // Brackets are handled first because an IPv6 address contains colons itself, and a split at the
  // first colon would cut it apart.
  if (!host.empty() && host.front() == '[') {
    const auto close = host.find(']');
    if (close == std::string_view::npos) return false;
    port = host.substr(close + 1);
    host = host.substr(0, close + 1);
    if (host != "[::1]") return false;
    if (!port.empty()) {
      if (port.front() != ':') return false;
      port.remove_prefix(1);
      if (port.empty()) return false;
    }
  } else {
    const auto colon = host.find(':');
    if (colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
      // A colon with nothing behind it must be refused here, since the port check below takes an
      // empty port as absent.
      if (port.empty()) return false;
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    for (char c : host) {
      if (!IsHostChar(c)) return false;
    }
  }
  if (!port.empty()) {
    // At most five digits keeps the sum at 99999 or below, so it cannot overflow before the range
    // check.
    if (port.size() > 5) return false;
    unsigned number = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return false;
      number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number == 0 || number > 65535) return false;
  }
  return https || IsLoopback(host);
}

void DomainHelper::SetDomain(const std::map<std::string, std::string>& domains) {
  // Each key listed here is mandatory in the map, so adding one makes answers without it throw.
  const std::array<std::pair<const char*, AtomicText*>, 7> keys = {{
      {"game", &_domainGame},
      {"qevProd", &_domainQEVProd},
      {"qevDev", &_domainQEVDev},
      {"sso", &_domainSSO},
      {"ads", &_domainAds},
      {"qevAnalytic", &_domainAnalytic},
      {"qevSessionTime", &_domainSessionTime},
  }};
  for (const auto& [key, field] : keys) {
    auto it = domains.find(key);
    if (it == domains.end()) throw std::out_of_range(std::string("The given key '") + key + "' was not present in the dictionary.");
    if (!IsAcceptedHost(it->second)) {
      engine::Debug::LogWarning(std::string("[QEV] host \"") + key +
                                "\" of the remote config ignored: not an https base URL without path");
      continue;
    }
    field->Set(it->second);
  }
}

void DomainHelper::SetDomain(Environment environment) {
  switch (environment) {
    case Environment::Production:
      domainQEV = _domainQEVProd.Get();
      domainSSO = _domainSSO.Get();
      domainGame = _domainGame.Get();
      domainAds = _domainAds.Get();
      domainAnalytic = _domainAnalytic.Get();
      domainSessionTime = _domainSessionTime.Get();
      break;
    case Environment::Development: {
      // Read once, so that all six active hosts get the same value even if the source is replaced
      // meanwhile.
      const std::string dev = _domainQEVDev.Get();
      domainQEV = dev;
      domainSSO = dev;
      domainGame = dev;
      domainAds = dev;
      domainAnalytic = dev;
      domainSessionTime = dev;
      break;
    }
  }
}

// Plain joining with no slash added: `api` has to bring its leading slash and `domain` must not
// end in one.
std::string DomainHelper::FormatUrl(std::string_view domain, std::string_view api) {
  std::string url(domain);
  url.append(api);
  return url;
}

std::string DomainHelper::GetLoginUrl(RequestContentType requestContentType) {
  return FormatUrl(domainSSO.Get(), requestContentType == RequestContentType::MessagePack ? "/api/auth/sdk/login"
                                                                                          : "/api/auth/login");
}

std::string DomainHelper::GetLogEventUrl(RequestContentType requestContentType) {
  return FormatUrl(domainAnalytic.Get(), requestContentType == RequestContentType::MessagePack
                                             ? "/api/analytic/log/event/batch"
                                             : "/api/analytic/log/eventbatch");
}

std::string DomainHelper::GetConfigUrl() { return FormatUrl(domainQEVConfig.Get(), "/api/config"); }

bool DomainHelper::PointAllHostsAt(std::string_view base) {
  if (!IsAcceptedHost(base)) return false;
  const std::string host(base);
  // The development source is included, so a later switch of environment stays on the same host. A
  // later remote config can still replace the sources.
  for (AtomicText* source : {&_domainSSO, &_domainQEVProd, &_domainQEVDev, &_domainGame, &_domainAds, &_domainAnalytic,
                             &_domainSessionTime, &domainQEVConfig}) {
    source->Set(host);
  }
  SetDomain(Environment::Production);
  return true;
}

void DomainHelper::ResetToBuiltIn() {
  _domainSSO = QEV_HOST_SSO;
  _domainQEVProd = QEV_HOST_PROD;
  _domainQEVDev = QEV_HOST_DEV;
  _domainGame = QEV_HOST_GAME;
  _domainAds = QEV_HOST_ADS;
  _domainAnalytic = QEV_HOST_ANALYTIC;
  _domainSessionTime = QEV_HOST_SESSION_TIME;
  domainQEVConfig = QEV_HOST_CONFIG;
  // Must come last, as it copies the sources restored above.
  SetDomain(Environment::Production);
}

}  // namespace qev
