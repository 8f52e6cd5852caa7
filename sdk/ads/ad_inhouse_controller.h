#pragma once
// The in-house ad source: after every login it fetches the ads configuration, trims the creative
// folder, reads the stored ad cache and loads what is missing; it downloads creatives, shows icon,
// full-screen and video ads through copies of its view templates, reports shows and clicks, and
// raises five static events a game can listen to. One live instance.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "sdk/ads/ads_interface.h"
#include "sdk/ads/ads_models.h"
#include "sdk/ads/creative_files.h"
#include "sdk/ads/qev_ads.h"
#include "sdk/ads/qev_ads_store.h"
#include "sdk/base/static_event.h"

namespace qev {

class QEVVideoAds;
class QEVInterstitialAds;

class AdInhouseController : public engine::Component, public IAdsInterface {
 public:
  using OpenCallback = std::function<void(const QEVAdsData&)>;

  // The live controller, or null (also once it was destroyed).
  static AdInhouseController* Instance() { return instance_.get(); }

  std::string adsFolder;
  QEVAdsStore adsStore;
  engine::Handle<QEVVideoAds> landscapeVideoAdsTemplate;
  engine::Handle<QEVVideoAds> verticalVideoAdsTemplate;
  engine::Handle<QEVInterstitialAds> landscapeInterstitialAdsTemplate;
  engine::Handle<QEVInterstitialAds> verticalInterstitialAdsTemplate;
  std::string keyData = "qev_ads_inhouse";
  // Creative downloads: at most this many bytes (the views read no more than creative::kMaxBytes),
  // abandoned after this many seconds.
  std::uint64_t maxCreativeBytes = creative::kMaxBytes;
  float creativeTimeOut = 60;

  static StaticEvent<const QEVAdsData&> OnAdClickEvent;
  static StaticEvent<const QEVAdsData&> OnAdOpenedEvent;
  static StaticEvent<const QEVAdsData&> OnAdCloseEvent;
  static StaticEvent<const std::exception&> OnAdLoadFailEvent;
  static StaticEvent<const QEVAdsData&, const std::exception&> OnAdOpenFailEvent;

  // IAdsInterface.
  bool IsVideoRewardAdsReady() override;
  bool IsInterstitialAdsReady() override;
  void LoadRewardedVideo() override;
  void LoadInterstitial() override;
  void ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) override;
  void ShowInterstitial(std::function<void()> onAdClosed) override;

  bool IsBannerAdsReady();
  void LoadIconAd();
  void LoadBannerAd();
  void OnShowIconAd(OpenCallback onOpenAd);
  void OnShowBannderAd(OpenCallback onOpenAd);
  void OnShowSquareAd(OpenCallback onOpenAd);
  void OnShowInterstitialAd(OpenCallback onOpenAd);
  void OnShowVideoAd(OpenCallback onOpenAd);
  void ShowAd(QEVAdsType type, OpenCallback onOpenAd);
  std::optional<QEVAdsData> GetAdsData(QEVAdsType type) const { return adsStore.GetAdsData(type); }
  void LoadAds(QEVAdsType type);

  // Used by the views; they touch no state of a controller, so a view may outlive it.
  static void OnClickAd(const QEVAdsData& data);
  static void OnCLoseAd(const QEVAdsData& data);
  // Opens a click-through link when it is http, https or a store link; logs and skips anything else.
  static void OpenAdLink(const std::string& url);

  static bool IsNetworkEnabled();
  static bool IsLandScape();

  void Start() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void GetConfig();
  void LoadQEVAdsData();
  void SaveQEVAdsData();
  // Downloads the campaign's item at `index`; the campaign is shared by all its downloads.
  engine::Routine DownloadFile(std::shared_ptr<const Campaign> campaign, size_t index, std::string folder);
  static void RemoveFile(const std::string& folder, std::int32_t limit);
  // Whether the creative file at path could be shown; one that could not is removed (logged).
  static bool KeepIfShowable(const std::string& path);
  void OnCampaign(const std::optional<Campaign>& campaign);

  static engine::Handle<AdInhouseController> instance_;
  StaticEvent<>::Token loginToken_ = 0;
  bool subscribed_ = false;
};

}  // namespace qev
