#pragma once
// Arbitration between a game's mediation ad sources and the in-house controller: before each show
// it asks the backend which side goes first for the screen's orientation, tries that side, falls
// back to the other, and asks the in-house side to load when nothing could be shown. A game
// derives its own manager and puts its sources (IAdsInterface components) on or below it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "sdk/ads/ads_interface.h"

namespace qev {

class AdInhouseController;

class QEVAdManager : public engine::Component {
 public:
  engine::Handle<AdInhouseController> adInhouseController;
  // The mediation sources, collected when the component starts.
  std::vector<engine::Handle<engine::Component>> adOutHouseController;

  virtual void OnComponentStart();
  virtual bool IsRewardVideoAdsReady();
  virtual bool IsInterstitialReady();
  virtual bool CanShowAds(const std::string& adsName);
  virtual void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed);
  virtual void ShowInterstitial(std::function<void()> OnShowCompleted, std::function<void()> onAdClosed);

  void Start() override { OnComponentStart(); }
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  QEVAdManager() = default;

 private:
  std::vector<IAdsInterface*> Sources() const;
  bool ShowVideoAdsOutHouse(const std::function<void()>& onUserEarnedReward, const std::function<void()>& onAdClosed);
  bool ShowVideoAdsInHouse(const std::function<void()>& onUserEarnedReward, const std::function<void()>& onAdClosed);
  bool ShowInterstitialOutHouse(const std::function<void()>& OnShowCompleted, const std::function<void()>& onAdClosed);
  bool ShowInterstitialInHouse(const std::function<void()>& OnShowCompleted, const std::function<void()>& onAdClosed);
};

}  // namespace qev
