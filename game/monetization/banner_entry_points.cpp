// The banner entry points that the game screen, the intro, the mediation set-up and the per-frame
// reload call.
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/monetization/admob_manager.h"
#include "game/monetization/banner_ad_config.h"
#include "game/monetization/banner_loading.h"
#include "platform/adview/ad_views.h"

namespace adview = platform::adview;

// The view is created before the checks, so a refused call still leaves a view in place, only
// without a request.
void AdmobManager::LoadBannerAd() {
  if (!_bannerView) CreateBannerView();
  if (!banner_ads::BannersAllowed() || !isCloseCollap || m_IsOpenPopupLevel) return;
  adview::AdRequest request;
  request.extras["collapsible"] = "bottom";
  // Counts requests, not calls: a call refused above does not reach this line.
  coutBannerInit += 1;
  _bannerView->LoadAd(request);
}

void BannerLoading::LoadBannerAd() {
  engine::Debug::LogError("Load loading banner view.");
  if (!_bannerView) CreateBannerView();
  if (!banner_ads::BannersAllowed()) return;
  adview::AdRequest request;
  request.extras["collapsible"] = "center";
  _bannerView->LoadAd(request);
}

void BannerLoading::ShowBanner() {
  // With no view yet this call only creates one and requests an ad. It neither shows anything nor
  // sets hideAt_; a later call does both.
  if (!_bannerView) {
    LoadBannerAd();
    return;
  }
  if (AdsManager::IsRemoveAds()) return;
  engine::Debug::LogError("Show loading banner view.");
  _bannerView->Show();
  // A show at 100.0 with the default 2.0 seconds is hidden from 102.0 on. Another show before then
  // moves the deadline later.
  hideAt_ = engine::Time::unscaledTimeAsDouble() + showDuration;
}

void BannerLoading::HideBanner() {
  // Cleared before the null check, so Update stops asking for a hide even when the view is already
  // gone.
  hideAt_ = -1;
  if (!_bannerView) return;
  engine::Debug::LogError("Hiding loading banner view.");
  _bannerView->Hide();
}
