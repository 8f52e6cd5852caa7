#pragma once
// The ad facade: interstitials and rewarded videos through the mediation network, banners and
// the user's removal of ads. Only the entry points that the game's start-up and the user record
// call are declared here; the facade itself comes with the ads work.

#include "engine/core/component.h"

class AdsManager : public engine::Component {
 public:
  // Starts the mediation network.
  static void Init();
  // Drops the banners when the user removed ads.
  static void UpdateBannerArea();
};
