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
};

// An AdMob paid event: the amount in micros of the currency.
struct AdValue {
  std::int64_t Value = 0;
  std::string CurrencyCode;
};
