#pragma once
// What the ad networks report about one paid impression, as the revenue events read it.

#include <cstdint>
#include <string>

// A mediation impression: the network that served it, the unit, the format and the revenue in USD.
struct MaxAdInfo {
  std::string NetworkName;
  std::string AdUnitIdentifier;
  std::string AdFormat;
  double Revenue = 0;
  std::string Placement;  // empty when the impression had none
};

// An AdMob paid event: the amount in micros of the currency.
struct AdValue {
  std::int64_t Value = 0;
  std::string CurrencyCode;
};

// An AdMob amount as the revenue records carry it: micros to units in single precision, widened
// (1234567 micros reads 1.2345670461654663).
inline double AdmobRevenue(const AdValue& adValue) {
  return static_cast<double>(static_cast<float>(adValue.Value) / 1000000.0f);
}
