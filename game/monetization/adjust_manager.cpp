/*
 * Starts the attribution SDK and reports ad revenue and events to it. Init copies the component's
 * settings into the SDK's configuration, while the tracking calls use the service directly and
 * read nothing from the component. Both revenue methods translate their own kind of impression
 * into the same AdRevenueRecord.
 */
#include "game/monetization/adjust_manager.h"

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/registry.h"
#include "game/core/number_text.h"

ENGINE_COMPONENT(AdjustManager);

namespace {
platform::AttributionService& Service() { return platform::AttributionService::Instance(); }
}  // namespace

void AdjustManager::Init() {
  AdjustManager* self = Instance();
  platform::AttributionConfig config;
  config.appToken = self->apptoken;
  config.environment = self->environment;
  config.logLevel = platform::AttributionLogLevel::Verbose;
  config.sendInBackground = true;
  config.adServicesReading = true;
  Service().InitSdk(config);
  // The advertising id identifies the player: the log says that it came, never what it is.
  Service().GetGoogleAdId([](std::string id) {
    // Only the flag is captured, so the id itself does not travel to the main thread.
    engine::MainThread::Post([known = !id.empty()] {
      engine::Debug::LogError(known ? "adjust_ advertising id obtained" : "adjust_ no advertising id");
    });
  });
}

void AdjustManager::LogAdRevenueMAX(const MaxAdInfo& info) {
  platform::AdRevenueRecord record;
  record.source = "applovin_max_sdk";
  record.revenue = info.Revenue;
  // MaxAdInfo has no currency field because its revenue is in USD; AdValue brings its own code.
  record.currency = "USD";
  record.unit = info.AdUnitIdentifier;
  // An empty placement leaves the record's field at its default.
  if (!info.Placement.empty()) record.placement = info.Placement;
  record.network = info.NetworkName;
  Service().TrackAdRevenue(record);
}

void AdjustManager::LogAdRevenueAdmob(const AdValue& adValue, const std::string& nameAdUnit, const std::string& nameAdFormat) {
  platform::AdRevenueRecord record;
  record.source = "admob_sdk";
  // Converts micros to whole units, so 2500000 is recorded as 2.5.
  record.revenue = AdmobRevenue(adValue);
  record.currency = adValue.CurrencyCode;
  record.network = nameAdFormat;
  record.unit = nameAdUnit;
  Service().TrackAdRevenue(record);
  engine::Debug::LogError("value_admod : " + NumberText(record.revenue));
}

void AdjustManager::LogEventAdjust(const std::string& eventName) { Service().TrackEvent(eventName); }

void AdjustManager::VisitFields(engine::FieldVisitor& v) {
  v("apptoken", apptoken);
  v("environment", environment);
}
