#pragma once
// The collapsible bottom banner of the game screen. The members that the intro, the mediation set-up
// and the level list use are declared here; the banner itself comes with the banners work
// (game/monetization/banner_entry_points.cpp holds empty bodies until then).

#include "game/framework/singleton.h"

class AdmobManager : public Singleton<AdmobManager> {
 public:
  // The banner is collapsed; the callers that start the banner set it first.
  bool isCloseCollap = false;
  // The level list is open: no reloads while it is.
  bool m_IsOpenPopupLevel = false;

  // Requests the bottom banner.
  void LoadBannerAd();
};
