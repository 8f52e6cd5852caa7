#pragma once
// The attribution service: started after the mediation network is ready, and the record of every
// paid ad impression (mediation and AdMob). A lazily made scene component with the service's
// settings; the static entry points reach it through Instance().

#include <string>

#include "engine/core/fields.h"
#include "game/framework/singleton.h"
#include "game/monetization/ad_revenue.h"
#include "platform/attribution/attribution_service.h"

class AdjustManager : public LazySingleton<AdjustManager> {
 public:
  // The app token of the attribution service and the environment the SDK reports to.
  std::string apptoken;
  platform::AttributionEnvironment environment = platform::AttributionEnvironment::Sandbox;

  // Starts the SDK with the settings and asks for the advertising id.
  static void Init();
  static void LogAdRevenueMAX(const MaxAdInfo& info);
  static void LogAdRevenueAdmob(const AdValue& adValue, const std::string& nameAdUnit, const std::string& nameAdFormat);
  // Tracks an event whose token is `eventName`.
  static void LogEventAdjust(const std::string& eventName);

  void VisitFields(engine::FieldVisitor& v) override;
};
