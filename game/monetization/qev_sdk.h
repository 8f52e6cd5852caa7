#pragma once
// The game's bridge to the backend SDK. The forwarders the mediation adapter calls are declared here;
// the bridge itself comes with the services work (game/monetization/services_entry_points.cpp holds
// empty bodies until then).

#include <string>

#include "game/framework/singleton.h"
#include "game/monetization/ad_revenue.h"
#include "sdk/analytics/ad_enums.h"

class QEVSdk : public LazySingleton<QEVSdk> {
 public:
  static void AdsLog(qev::analytics::AdActionType actionType, const std::string& subGroup);
  static void AdImpressionLog(qev::analytics::AdPlatform adPlatform, const MaxAdInfo& info, const std::string& group,
                              const std::string& userType, const std::string& subGroup);
};
