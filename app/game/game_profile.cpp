#include "app/game/game_profile.h"

#include "engine/core/application.h"
#include "engine/device/local_notifications.h"
#include "platform/adview/ad_views.h"
#include "platform/analytics/analytics_service.h"
#include "platform/attribution/attribution_service.h"
#include "platform/mediation/test_mediation.h"

namespace app {

AppProfile GameProfile() {
  AppProfile p;
  p.program = "oneline_game";
  p.bundleId = "com.oneline.puzzle";
  p.version = "1.0.0";
  p.productName = "One Line";
  p.companyName = "One Line Studio";
  p.dataFolderName = "oneline";
  p.dataFolderVariable = "ONELINE_DATA_DIR";
  p.scenesFolder = "scenes";
  p.defaultScene = "Game";
  p.startServices = [](const RunOptions& o) {
    const auto& data = engine::Application::persistentDataPath();
    // The stand-ins of the analytics and remote-configuration and the attribution services keep
    // their files in the data folder.
    platform::AnalyticsService::Instance().UseDataFolder(data);
    platform::AttributionService::Instance().UseDataFolder(data);
    // So does the ad-view stand-in, whose banners are drawn as labelled test ads.
    platform::adview::AdViewService& adViews = platform::adview::AdViewService::Instance();
    adViews.UseDataFolder(data);
    adViews.SetDrawTestAds(true);
    // The device's local notifications keep what is scheduled in "notifications.json".
    engine::LocalNotifications::UseDataFolder(data);
    // The mediation stand-in records there too; headless runs follow its script, a window shows its
    // test-mode panel.
    platform::TestMediation& mediation = platform::TestMediation::Instance();
    mediation.UseDataFolder(data);
    mediation.UsePanel(!o.headless);
  };
  // Headless frames run faster than real time: the services' answers are awaited, so a scripted run
  // sees them on the same frames every time.
  p.waitServices = [] {
    platform::AnalyticsService::Instance().WaitIdle();
    platform::AttributionService::Instance().WaitIdle();
    platform::adview::AdViewService::Instance().WaitIdle();
    platform::TestMediation::Instance().WaitIdle();
  };
  p.stopServices = [] {
    platform::AnalyticsService::Instance().Reset();
    platform::AttributionService::Instance().Reset();
    platform::adview::AdViewService::Instance().Reset();
    platform::TestMediation::Instance().Reset();
  };
  return p;
}

}  // namespace app
