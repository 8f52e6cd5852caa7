#pragma once
// The attribution service: started after the mediation network is ready, and the record of every
// paid ad impression. The entry points the ad adapters and banners call are declared here; the
// attribution work fills them in (game/monetization/services_entry_points.cpp holds empty bodies
// until then).

#include <string>

#include "game/monetization/ad_revenue.h"

class AdjustManager {
 public:
  static void Init();
  static void LogAdRevenueMAX(const MaxAdInfo& info);
  static void LogAdRevenueAdmob(const AdValue& adValue, const std::string& nameAdUnit, const std::string& nameAdFormat);
};
