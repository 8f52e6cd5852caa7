// The backend-bridge entry points that the ads call before the bridge exists. They do nothing yet.
#include "game/monetization/qev_sdk.h"

void QEVSdk::AdsLog(qev::analytics::AdActionType, const std::string&) {}
void QEVSdk::AdImpressionLog(qev::analytics::AdPlatform, const MaxAdInfo&, const std::string&, const std::string&,
                             const std::string&) {}
