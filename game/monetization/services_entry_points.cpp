// The backend-bridge and notification entry points that the ads and the screens call
// before those services exist. They do nothing yet.
#include "game/monetization/notification_manager.h"
#include "game/monetization/qev_sdk.h"

void QEVSdk::AdsLog(qev::analytics::AdActionType, const std::string&) {}
void QEVSdk::AdImpressionLog(qev::analytics::AdPlatform, const MaxAdInfo&, const std::string&, const std::string&,
                             const std::string&) {}

void NotificationManager::SetupLocalPush() {}
