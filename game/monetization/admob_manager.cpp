/*
 * Keeps one banner view and reloads it on a timer. CreateBannerView replaces any earlier view,
 * then ListenToAdEvents attaches handlers that are passed through OnMainThread. The opened and
 * closed handlers flip isCloseCollap, which Update reads to decide whether the countdown to the
 * next LoadBannerAd may run. Paid impressions go to both Firebase and the attribution service.
 */
#include "game/monetization/admob_manager.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "game/core/data_manager.h"
#include "game/core/number_text.h"
#include "game/framework/event_dispatcher.h"
#include "game/monetization/ad_revenue.h"
#include "game/monetization/adjust_manager.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/banner_ad_config.h"
#include "game/monetization/firebase_manager.h"
#include "game/monetization/main_thread_handoff.h"
#include "platform/adview/ad_views.h"

ENGINE_COMPONENT(AdmobManager);

namespace adview = platform::adview;

AdmobManager::~AdmobManager() {
  // Destroyed explicitly, since bannerView() hands out the shared pointer and another holder could
  // keep the object alive.
  if (_bannerView) _bannerView->Destroy();
}

void AdmobManager::CreateBannerView() {
  engine::Debug::Log("Creating banner view");
  // The old view is destroyed before its pointer is overwritten; otherwise nothing here could hide
  // or destroy it later.
  if (_bannerView) DestroyBannerView();
  _bannerView = adview::AdViewService::Instance().CreateBannerView(
      BANNERId, adview::AdSize::AnchoredAdaptive(adview::AdSize::kFullWidth), adview::AdPosition::Bottom);
  ListenToAdEvents();
}

void AdmobManager::DestroyBannerView() {
  if (!_bannerView) return;
  engine::Debug::Log("Destroying banner view.");
  _bannerView->Destroy();
  // Once the pointer is empty, IsAdAvailable reads false and handlers still waiting to run can
  // tell that the view is gone.
  _bannerView.reset();
}

void AdmobManager::ListenToAdEvents() {
  if (!_bannerView) return;
  adview::BannerView::Events on;
  on.loaded = OnMainThread(this, [](AdmobManager* self) {
    // The view may have been destroyed between the network's answer and this turn on the main
    // thread.
    if (!self->_bannerView) return;
    // Ads may have been removed while the request was under way, so a banner that still arrives is
    // hidden.
    if (AdsManager::IsRemoveAds()) {
      self->_bannerView->Hide();
      return;
    }
    self->_bannerView->Show();
    engine::Debug::Log("Banner view loaded an ad with response : " + self->_bannerView->GetResponseInfo());
  });
  on.loadFailed = OnMainThread(this, [](AdmobManager*, const adview::AdError& error) {
    engine::Debug::LogError("Banner view failed to load an ad with error : " + error.ToString());
  });
  on.paid = OnMainThread(this, [](AdmobManager* self, const adview::AdValue& value) {
    // Copied into the game's own AdValue, the type both revenue loggers take.
    const AdValue adValue{value.valueMicros, value.currencyCode};
    FirebaseManager::LogAdsRevenueAdmod(adValue, self->BANNERId, "BANNER");
    AdjustManager::LogAdRevenueAdmob(adValue, self->BANNERId, "BANNER");
    engine::Debug::Log("Banner view paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
  });
  on.impression = OnMainThread(this, [](AdmobManager*) { engine::Debug::Log("Banner view recorded an impression."); });
  on.clicked = OnMainThread(this, [](AdmobManager*) { engine::Debug::Log("Banner view was clicked."); });
  on.opened = OnMainThread(this, [](AdmobManager* self) {
    engine::Debug::Log("Banner view full screen content opened.");
    // Stops the countdown in Update while the banner is expanded.
    self->isCloseCollap = false;
    coutBannerShow += 1;
    EventDispatcher::Instance()->PostEvent(EventID::OnOpenCollapible);
  });
  on.closed = OnMainThread(this, [](AdmobManager* self) {
    engine::Debug::Log("Banner view full screen content closed.");
    self->isCloseCollap = true;
    EventDispatcher::Instance()->PostEvent(EventID::OnCloseCollapible);
    if (self->closedAfterHide_) {
      engine::Debug::Log("Banner view full screen content closed.");
      self->isCloseCollap = true;
    }
  });
  _bannerView->Listen(std::move(on));
}

void AdmobManager::HideBanner() {
  if (!_bannerView) return;
  engine::Debug::LogError("Hiding banner view.");
  _bannerView->Hide();
  closedAfterHide_ = true;
}

std::string AdmobManager::PercentBanner() const {
  // The counters are floats, so the division keeps its fraction: 3 shown of 4 gives 75, where
  // integers would give 0.
  return "Banner : " + NumberText(coutBannerShow / coutBannerInit * 100) + "%. Init : " + NumberText(coutBannerInit) +
         ", Show " + NumberText(coutBannerShow) + "\n";
}

void AdmobManager::Update() {
  // The countdown pauses here and keeps its remaining time, so it resumes where it stopped.
  if (!isCloseCollap || m_IsOpenPopupLevel) return;
  collapCapTime -= engine::Time::deltaTime();
  if (collapCapTime <= 0) {
    engine::Debug::Log("Show collap");
    LoadBannerAd();
    // The full interval starts again and any overshoot is dropped: with 0.01 seconds left and a
    // frame of 0.03, the next wait is still 30 seconds at the default setting.
    collapCapTime = static_cast<float>(timeCollap);
  }
}

void AdmobManager::VisitFields(engine::FieldVisitor& v) {
  v("BANNERId", BANNERId);
  v("isCloseCollap", isCloseCollap);
  v("collapCapTime", collapCapTime);
  v("timeCollap", timeCollap);
}
