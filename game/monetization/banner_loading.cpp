/*
 * Owns one banner view at a time, reacts to its events and takes it off the screen when its time
 * is up. CreateBannerView drops the old view, obtains a new one and attaches the listeners before
 * LoadBannerAd sends a request. The event handlers pass through OnMainThread, so they run later
 * than the event itself and only for a living component. ShowBanner sets hideAt_, and Update
 * compares it with the unscaled clock.
 */
#include "game/monetization/banner_loading.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "game/monetization/ad_revenue.h"
#include "game/monetization/adjust_manager.h"
#include "game/monetization/firebase_manager.h"
#include "game/monetization/main_thread_handoff.h"
#include "platform/adview/ad_views.h"

ENGINE_COMPONENT(BannerLoading);

namespace adview = platform::adview;

BannerLoading::~BannerLoading() {
  // Destroy is called explicitly because bannerView() exposes the shared pointer: a copy held
  // elsewhere would keep the view alive after this member is gone.
  if (_bannerView) _bannerView->Destroy();
}

void BannerLoading::CreateBannerView() {
  engine::Debug::Log("Creating banner view");
  // The previous view goes first, so that it is not left behind without an owner when the pointer
  // is overwritten.
  DestroyBannerView();
  _bannerView = adview::AdViewService::Instance().CreateBannerView(BANNERId, adview::AdSize::MediumRectangle(),
                                                                   adview::AdPosition::Center);
  ListenToAdEvents();
}

void BannerLoading::DestroyBannerView() {
  if (!_bannerView) return;
  engine::Debug::Log("Destroying banner view.");
  _bannerView->Destroy();
  _bannerView.reset();
}

void BannerLoading::ListenToAdEvents() {
  if (!_bannerView) return;
  adview::BannerView::Events on;
  on.loaded = OnMainThread(this, [](BannerLoading* self) {
    // The handler waits in the main-thread queue, and DestroyBannerView may have emptied the
    // pointer in the meantime.
    if (!self->_bannerView) return;
    self->_bannerView->Hide();
    engine::Debug::Log("Banner view loaded an ad with response : " + self->_bannerView->GetResponseInfo());
  });
  on.loadFailed = OnMainThread(this, [](BannerLoading*, const adview::AdError& error) {
    engine::Debug::LogError("Banner view failed to load an ad with error : " + error.ToString());
  });
  on.paid = OnMainThread(this, [](BannerLoading* self, const adview::AdValue& value) {
    const AdValue adValue{value.valueMicros, value.currencyCode};
    FirebaseManager::LogAdsRevenueAdmod(adValue, self->BANNERId, "BANNER");
    AdjustManager::LogAdRevenueAdmob(adValue, self->BANNERId, "BANNER");
    engine::Debug::Log("Banner view paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
  });
  on.impression = OnMainThread(this, [](BannerLoading*) { engine::Debug::Log("Banner view recorded an impression."); });
  on.clicked = OnMainThread(this, [](BannerLoading*) { engine::Debug::Log("Banner view was clicked."); });
  on.opened = OnMainThread(this, [](BannerLoading*) { engine::Debug::Log("Banner view full screen content opened."); });
  on.closed = OnMainThread(this, [](BannerLoading*) { engine::Debug::Log("Banner view full screen content closed."); });
  _bannerView->Listen(std::move(on));
}

void BannerLoading::Update() {
  // A negative hideAt_ means no hide is pending. HideBanner sets it back to -1, so one deadline
  // causes one hide and not one per frame.
  if (hideAt_ >= 0 && engine::Time::unscaledTimeAsDouble() >= hideAt_) HideBanner();
}

void BannerLoading::VisitFields(engine::FieldVisitor& v) {
  v("BANNERId", BANNERId);
  v("showDuration", showDuration);
}
