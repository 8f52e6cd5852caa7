#pragma once
// The 300x250 banner of the level-loading screen. The members that the game screen uses are
// declared here; the banner itself comes with the banners work
// (game/monetization/banner_entry_points.cpp holds empty bodies until then).

#include "game/framework/singleton.h"

class BannerLoading : public Singleton<BannerLoading> {
 public:
  void LoadBannerAd();
  void ShowBanner();
  void HideBanner();
};
