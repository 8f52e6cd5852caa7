#pragma once
// The 300x250 banner in the centre of the level-loading screen: loaded hidden when the game screen
// starts, shown when an interstitial closed (or ended without showing) and hidden again with the
// loading cover, `showDuration` seconds of unscaled time after a show at the latest, so it never
// stays over the level. The ad views answer on their own thread; every answer is handled on the
// main thread. No request and no show while the user has removed ads.

#include <memory>
#include <string>

#include "engine/core/fields.h"
#include "game/framework/singleton.h"

namespace platform::adview {
class BannerView;
}

class BannerLoading : public Singleton<BannerLoading> {
 public:
  // The banner ad unit (a scene setting).
  std::string BANNERId;
  // How long the loading cover stays (unscaled seconds): a shown banner is hidden after it.
  float showDuration = 2.0f;

  void LoadBannerAd();
  void ShowBanner();
  void HideBanner();
  void CreateBannerView();
  void DestroyBannerView();
  void ListenToAdEvents();
  bool IsAdAvailable() const { return static_cast<bool>(_bannerView); }

  const std::shared_ptr<platform::adview::BannerView>& bannerView() const { return _bannerView; }

  ~BannerLoading() override;
  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  std::shared_ptr<platform::adview::BannerView> _bannerView;
  double hideAt_ = -1;  // unscaled time of the pending hide, -1 for none
};
