/*
 * Takes a native ad from request to screen in two phases. The load handlers store the ad and raise
 * `nativeLoaded`; the next Update sees the flag and calls the subclass's Bind, which fills the
 * views. The base class does the request, the binding and the revenue reports, while each subclass
 * decides when its panel is visible. Bind has to clear `nativeLoaded`, or Update would bind the
 * same ad again on every frame.
 */
#include "game/monetization/native_ads.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/monetization/ad_revenue.h"
#include "game/monetization/adjust_manager.h"
#include "game/monetization/admob_manager.h"
#include "game/monetization/firebase_manager.h"
#include "game/monetization/main_thread_handoff.h"
#include "platform/adview/ad_views.h"

ENGINE_COMPONENT(NativeAds);
ENGINE_COMPONENT(NativeAdsListLevel);

namespace adview = platform::adview;

namespace {

engine::GameObject* ObjectOf(const engine::Component* c) { return c ? c->gameObject() : nullptr; }

// A registration that answered false is tried once more.
template <class F>
void RegisterWithRetry(F registerOnce) {
  // At most two attempts are made. The second answer is dropped, so a view refused twice stays
  // unregistered and the caller goes on to the next one.
  if (!registerOnce()) registerOnce();
}

}  // namespace

void NativeAdsBase::Request() {
  // Both handlers are subscribed before LoadAd, so even an immediate answer finds them in place.
  adview::AdLoader loader(NativeAdUnitId);
  loader.OnNativeAdLoaded(OnMainThread(this, [](NativeAdsBase* self, std::shared_ptr<adview::NativeAd> ad) { self->OnLoaded(std::move(ad)); }));
  loader.OnAdFailedToLoad(OnMainThread(this, [](NativeAdsBase* self, const adview::AdError& error) { self->OnFailed(error); }));
  loader.LoadAd(adview::AdRequest{});
}

void NativeAdsBase::Update() {
  if (nativeLoaded) Bind();
}

void NativeAdsBase::SetPanelActive(bool active) {
  // Acts only when the state really changes, so repeated calls cost nothing; a panel that is not
  // set is skipped.
  if (engine::GameObject* panel = adNativePanel.get(); panel && panel->activeSelf() != active) panel->SetActive(active);
}

void NativeAdsBase::OnPaidValue(const adview::AdValue& value) {
  // The amount stays in micros, millionths of the currency unit: 2500 stands for 0.0025. Both
  // reports receive it undivided.
  const AdValue adValue{value.valueMicros, value.currencyCode};
  FirebaseManager::LogAdsRevenueAdmod(adValue, NativeAdUnitId, "NATIVE");
  AdjustManager::LogAdRevenueAdmob(adValue, NativeAdUnitId, "NATIVE");
}

void NativeAdsBase::ListenToPaid(adview::NativeAd& ad) {
  ad.OnPaidEvent(OnMainThread(this, [](NativeAdsBase* self, const adview::AdValue& value) { self->OnPaidValue(value); }));
}

void NativeAdsBase::BindViews(adview::NativeAd& ad) {
  std::shared_ptr<engine::Texture> icon = ad.GetIconTexture();
  std::vector<std::shared_ptr<engine::Texture>> images = ad.GetImageTextures();
  // Null for an ad without images, so that `adImage` does not keep the picture of the ad before
  // it.
  std::shared_ptr<engine::Texture> firstImage = images.empty() ? nullptr : images.front();
  if (engine::RawImage* v = adIcon.get()) v->SetTexture(icon);
  if (engine::RawImage* v = adImage.get()) v->SetTexture(firstImage);
  if (engine::Text* v = adHeadline.get()) v->SetText(ad.GetHeadlineText());
  if (engine::Text* v = adAdvertiser.get()) v->SetText(ad.GetAdvertiserText());
  if (engine::Text* v = adCallToAction.get()) v->SetText(ad.GetCallToActionText());

  RegisterWithRetry([&] { return ad.RegisterIconImageGameObject(ObjectOf(adIcon.get())); });
  if (!images.empty()) {
    if (engine::RawImage* v = adImage.get()) {
      v->SetTexture(firstImage);
      ad.RegisterImageGameObjects({v->gameObject()});
    }
  }
  RegisterWithRetry([&] { return ad.RegisterAdChoicesLogoGameObject(ObjectOf(adChoices.get())); });
  RegisterWithRetry([&] { return ad.RegisterHeadlineTextGameObject(ObjectOf(adHeadline.get())); });
  RegisterWithRetry([&] { return ad.RegisterCallToActionGameObject(ObjectOf(adCallToAction.get())); });
  RegisterWithRetry([&] { return ad.RegisterAdvertiserTextGameObject(ObjectOf(adAdvertiser.get())); });
}

void NativeAdsBase::VisitFields(engine::FieldVisitor& v) {
  v("NativeAdUnitId", NativeAdUnitId);
  v("adNativePanel", adNativePanel);
  v("adIcon", adIcon);
  v("adImage", adImage);
  v("adChoices", adChoices);
  v("adHeadline", adHeadline);
  v("adCallToAction", adCallToAction);
  v("adAdvertiser", adAdvertiser);
}

// ---- NativeAds ----

void NativeAds::OnEnable() {
  engine::Debug::Log("[NativeAds] OnEnable");
  RequestNativeAd();
}

void NativeAds::OnDisable() { engine::Debug::Log("[NativeAds] OnDisable"); }

void NativeAds::RequestNativeAd() {
  engine::Debug::Log("Native requet ");
  Request();
}

void NativeAds::OnLoaded(std::shared_ptr<adview::NativeAd> ad) {
  engine::Debug::Log("Native ad loaded.");
  nativeLoaded = true;
  nativeAd = std::move(ad);
  // The subscription belongs to the ad object, not to the loader, so it is made again for each ad
  // received.
  ListenToPaid(*nativeAd);
}

void NativeAds::OnFailed(const adview::AdError& error) {
  engine::Debug::Log("Native ad failed to load: " + error.message);
  ShowNative(false);
}

void NativeAds::Bind() {
  if (nativeAd) BindViews(*nativeAd);
  // ShowNative acts only while `nativeLoaded` is set, so the flag is cleared after this call.
  // Cleared first, the panel would never open.
  ShowNative(true);
  nativeLoaded = false;
}

void NativeAds::ShowNative(bool isShow) {
  if (nativeLoaded) SetPanelActive(isShow);
}

void NativeAds::HideLoadingAOAHandle(const void*) { ShowNative(false); }

// ---- NativeAdsListLevel ----

void NativeAdsListLevel::RequestNativeAd() {
  engine::Debug::LogError("List level native requet ");
  Request();
}

void NativeAdsListLevel::OnLoaded(std::shared_ptr<adview::NativeAd> ad) {
  engine::Debug::LogError("List level native loaded ");
  nativeAd = std::move(ad);
  nativeLoaded = true;
  // `nativeLoaded` drops at the next Bind, but `isLoaded` stays set, so a later ShowNative(true)
  // can still open the panel with the ad already bound.
  isLoaded = true;
  ListenToPaid(*nativeAd);
}

void NativeAdsListLevel::OnFailed(const adview::AdError& error) {
  engine::Debug::LogError("List level native failed to load: " + error.message);
  SetPanelActive(false);
}

void NativeAdsListLevel::Bind() {
  // The flag can go first here, because this class's ShowNative tests `isLoaded` instead.
  nativeLoaded = false;
  if (nativeAd) BindViews(*nativeAd);
  AdmobManager* admob = AdmobManager::Instance();
  // Without an AdmobManager the ad is still bound, but its panel is hidden.
  ShowNative(admob ? admob->isCloseCollap : false);
}

void NativeAdsListLevel::ShowNative(bool isShow) { SetPanelActive(isShow && isLoaded); }

void NativeAdsListLevel::HideLoadingAOAHandle(const void*) { SetPanelActive(false); }
