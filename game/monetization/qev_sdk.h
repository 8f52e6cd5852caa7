#pragma once
// The game's bridge to the backend SDK. On its first frame it starts the SDK session in order
// (remote config, environment, update check, initialisation); 6 s later it gives the SDK the
// attribution service's device id as the user property "qevid", asking again every 5 s until one
// comes. During play it forwards rewarded-video actions and mediation impressions to the SDK's
// analytics.

#include <string>

#include "game/framework/singleton.h"
#include "game/monetization/ad_revenue.h"
#include "sdk/analytics/ad_enums.h"
#include "sdk/analytics/analytics_enums.h"

namespace qev {
class ConfigResponse;
class UpdateInfo;
}  // namespace qev

class QEVSdk : public LazySingleton<QEVSdk> {
 public:
  void Start() override;

  void GetQVEConfig();
  void CheckUpdateApp();
  // Asks the attribution service for its device id and sets "qevid" once it is known.
  void SetUserProperties();

  static void AdsLog(qev::analytics::AdActionType actionType, const std::string& subGroup);
  static void AdImpressionLog(qev::analytics::AdPlatform adPlatform, const MaxAdInfo& info, const std::string& group,
                              const std::string& userType, const std::string& subGroup);

  // Logging operations for games that track levels and purchases; the one-line game calls none.
  static void LevelLog(int currentLevel, qev::analytics::LevelTrackingStatus levelStatus, const std::string& group,
                       const std::string& userType, const std::string& subGroup);
  static void ClickIAPButton(const std::string& id, const std::string& productName);
  static void BuyIAPSucces(const std::string& id, const std::string& storeID, const std::string& productName);
  static void BuyIAPFalse(const std::string& id, const std::string& productName, int status);

 private:
  void OnConfigReceived(const qev::ConfigResponse& response);
  void OnUpdateInfoReceived(const qev::UpdateInfo& data);
  void OnNoUpdate();
  void OnUpdateCheckError(long long statusCode, const std::string& error);
  void OnDeviceId(const std::string& id);
};
