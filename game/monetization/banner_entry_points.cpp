// The banner entry points that the game screen, the intro and the mediation set-up call before the
// banners exist. They do nothing yet.
#include "game/monetization/admob_manager.h"
#include "game/monetization/banner_loading.h"

void AdmobManager::LoadBannerAd() {}

void BannerLoading::LoadBannerAd() {}
void BannerLoading::ShowBanner() {}
void BannerLoading::HideBanner() {}
