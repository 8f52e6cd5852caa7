// The three in-house ad views: icon, full-screen picture and video.
#include <charconv>
#include <cmath>
#include <filesystem>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/render2d/render_texture.h"
#include "engine/render2d/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"
#include "sdk/ads/ad_inhouse_controller.h"
#include "sdk/ads/creative_image.h"
#include "sdk/ads/qev_ads.h"
#include "sdk/ads/qev_ads_icon.h"
#include "sdk/ads/qev_interstitial_ads.h"
#include "sdk/ads/qev_video_ads.h"

namespace qev {

ENGINE_COMPONENT(QEVAdsIcon);
ENGINE_COMPONENT(QEVInterstitialAds);
ENGINE_COMPONENT(QEVVideoAds);

namespace {

// A null object is skipped, so a view with an unassigned button or background still runs.
void SetShown(engine::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

// No completion or error callback is passed, so the click handlers carry on without learning how
// the report went.
void ReportClick(const QEVAdsData& data) {
  QEVAds::ActionAds(ActionAdsData::AdsActionType::Click, static_cast<std::int32_t>(data.type), data.id);
}

// Binds a click handler to the button on an object, when it carries one.
template <class View>
void BindClick(engine::GameObject* object, View* view, void (View::*handler)()) {
  if (!object) return;
  auto* button = object->GetComponent<engine::Button>();
  if (!button) return;
  // The listener holds a handle instead of the raw view pointer: the button may outlive the view,
  // and a click after the view is gone then does nothing.
  engine::Handle<View> self(view);
  button->onClick().AddListener([self, handler] {
    if (View* target = self.get()) (target->*handler)();
  });
}

// The shortest text that reads back as the same float ("15", "14.5").
std::string FloatText(float value) {
  // 32 characters are more than the shortest form of a float needs. The fallback would print six
  // decimals, "14.500000" for 14.5.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : std::to_string(value);
}

// Takes the texture off the image only while the image still shows that same texture, so a picture
// set later by other code stays.
void ClearIfShowing(engine::RawImage* image, const std::shared_ptr<engine::Texture>& texture) {
  if (image && texture && image->texture() == texture) image->SetTexture(nullptr);
}

}  // namespace

// --- Icon ---

void QEVAdsIcon::VisitFields(engine::FieldVisitor& v) {
  // The fields adsData and texture_ are not visited; Fill sets them at run time.
  v("adsImage", adsImage);
  v("iconBackground", iconBackground);
  v("delay", delay);
}

// The click is bound before Fill has a campaign; until then OnClickAds returns at its adsData
// check.
void QEVAdsIcon::Start() {
  if (adsImage) BindClick(adsImage->gameObject(), this, &QEVAdsIcon::OnClickAds);
  StartCoroutine(Fill());
}

void QEVAdsIcon::SetBackground(bool shown) { SetShown(iconBackground.get(), shown); }

// Keeps the background hidden until a picture has really loaded, so no frame shows around an empty
// icon.
engine::Routine QEVAdsIcon::Fill() {
  SetBackground(false);
  co_await engine::WaitForSecondsRealtime{static_cast<float>(delay)};
  // Looked up after the wait, so a controller that appears during the delay is still found.
  AdInhouseController* controller = AdInhouseController::Instance();
  if (!controller) co_return;
  adsData = controller->adsStore.GetAdsData(QEVAdsType::Icon);
  // With no stored icon ad this asks for a load and ends. The routine does not come back to fill
  // this icon once the load is done.
  if (!adsData) {
    SetBackground(false);
    controller->LoadAds(QEVAdsType::Icon);
    co_return;
  }
  // The callback may run after this icon is destroyed, so it goes through a handle and not through
  // this.
  engine::Handle<QEVAdsIcon> self(this);
  controller->ShowAd(QEVAdsType::Icon, [self](const QEVAdsData& data) {
    QEVAdsIcon* icon = self.get();
    if (!icon) return;
    // Becomes true only when the creative's file exists, there is an image to hold it and the
    // picture loaded; in the other cases the background is hidden again.
    bool shown = false;
    if (data.IsAdsAvaiable() && icon->adsImage) {
      icon->texture_ = LoadCreativeImage(data.GetAdsPath(), *icon->adsImage);
      shown = icon->texture_ != nullptr;
    }
    icon->SetBackground(shown);
  });
}

void QEVAdsIcon::OnClickAds() {
  if (!adsData) return;
  ReportClick(*adsData);
  AdInhouseController::OpenAdLink(adsData->urlRedirect);
}

// The image is cleared before the reference is dropped, since it may belong to an object that
// outlives this component.
void QEVAdsIcon::OnDestroy() {
  ClearIfShowing(adsImage.get(), texture_);
  texture_.reset();
}

// --- Full-screen picture ---

void QEVInterstitialAds::VisitFields(engine::FieldVisitor& v) {
  v("adsImage", adsImage);
  v("closeBtn", closeBtn);
  v("countDownText", countDownText);
  v("countDownCircle", countDownCircle);
  v("shouldUpdateAdsStatus", shouldUpdateAdsStatus);
  v("waitTime", waitTime);
}

// Called on a template: this is copied and the copy gets the data. Init has to come before the
// copy's Start, which reads adsData to choose the picture. Returns null when no copy could be
// made.
QEVInterstitialAds* QEVInterstitialAds::Spawn(const QEVAdsData& data, std::function<void()> onCloseCallback) {
  QEVInterstitialAds* copy = engine::Object::Instantiate(this);
  if (copy) copy->Init(data, std::move(onCloseCallback));
  return copy;
}

void QEVInterstitialAds::Init(const QEVAdsData& data, std::function<void()> onCloseCallback) {
  adsData = data;
  onClose = std::move(onCloseCallback);
}

void QEVInterstitialAds::Start() {
  if (adsImage) BindClick(adsImage->gameObject(), this, &QEVInterstitialAds::OnClickAds);
  BindClick(closeBtn.get(), this, &QEVInterstitialAds::OnClickClose);
  // A missing file hides the picture but does not stop Start: the countdown still runs, so the
  // close button appears and the user can leave.
  if (adsData && adsImage) {
    if (adsData->IsAdsAvaiable()) {
      texture_ = LoadCreativeImage(adsData->GetAdsPath(), *adsImage);
    } else {
      SetShown(adsImage->gameObject(), false);
    }
  }
  StartCoroutine(CountDown());
}

// Counts in steps of one second and swaps the countdown circle for the close button at the end.
// With waitTime 3 the text reads 3, 2, 1 and the button appears after the third wait. A waitTime
// of zero or less skips the loop, so the division by waitTime is never reached with zero.
engine::Routine QEVInterstitialAds::CountDown() {
  eslapseTime = 0;
  SetShown(closeBtn.get(), false);
  if (countDownCircle) SetShown(countDownCircle->gameObject(), true);
  while (eslapseTime < waitTime) {
    if (countDownText) countDownText->SetText(std::to_string(static_cast<int>(std::floor(waitTime - eslapseTime))));
    if (countDownCircle) countDownCircle->SetFillAmount(1.0f - eslapseTime / waitTime);
    co_await engine::WaitForSecondsRealtime{1.0f};
    eslapseTime += 1;
  }
  if (countDownCircle) SetShown(countDownCircle->gameObject(), false);
  SetShown(closeBtn.get(), true);
}

void QEVInterstitialAds::OnClickAds() {
  if (!adsData) return;
  ReportClick(*adsData);
  AdInhouseController::OnClickAd(*adsData);
}

void QEVInterstitialAds::OnClickClose() {
  // A second click on the button must not report the close or run onClose again.
  if (closed_) return;
  closed_ = true;
  if (adsData) AdInhouseController::OnCLoseAd(*adsData);
  engine::Object::Destroy(gameObject());
  if (onClose) onClose();
}

// Also covers a view destroyed without a click on its close button, for example with its scene.
void QEVInterstitialAds::OnDestroy() {
  ClearIfShowing(adsImage.get(), texture_);
  texture_.reset();
}

// --- Video ---

void QEVVideoAds::VisitFields(engine::FieldVisitor& v) {
  v("videoPlayer", videoPlayer);
  v("closeBtn", closeBtn);
  v("installBtn", installBtn);
  v("countDownText", countDownText);
  v("countDownCircle", countDownCircle);
  v("waitTime", waitTime);
  v("width", width);
  v("height", height);
}

QEVVideoAds* QEVVideoAds::Spawn(const QEVAdsData& data, std::function<void()> onUserEarnedRewardCallback,
                                std::function<void()> onCloseCallback) {
  QEVVideoAds* copy = engine::Object::Instantiate(this);
  if (copy) copy->Init(data, std::move(onUserEarnedRewardCallback), std::move(onCloseCallback));
  return copy;
}

// Stores the callbacks until they are due: the reward at the end of CountDown, the close in
// OnClickClose.
void QEVVideoAds::Init(const QEVAdsData& data, std::function<void()> onUserEarnedRewardCallback,
                       std::function<void()> onCloseCallback) {
  adsData = data;
  onUserEarnedReward = std::move(onUserEarnedRewardCallback);
  onClose = std::move(onCloseCallback);
}

void QEVVideoAds::Start() {
  // The video surface and the install button share one handler, so a click on either is reported
  // and followed in the same way.
  if (videoPlayer) BindClick(videoPlayer->gameObject(), this, &QEVVideoAds::OnClickAds);
  BindClick(installBtn.get(), this, &QEVVideoAds::OnClickAds);
  BindClick(closeBtn.get(), this, &QEVVideoAds::OnClickClose);
  if (adsData && adsData->IsAdsAvaiable() && videoPlayer) {
    videoPlayer->url = adsData->GetAdsPath();
    // The player draws into this texture and the RawImage on the same object displays it; both
    // must get the same one, or the frames would not be seen. ReleaseTarget undoes these links.
    renderTexture = engine::RenderTexture::MakeOwned(this, width, height, 1);
    if (auto* raw = videoPlayer->GetComponent<engine::RawImage>()) raw->SetTexture(renderTexture);
    videoPlayer->targetTexture = renderTexture;
  }
  StartCoroutine(CountDown());
}

// Time is counted here and not taken from the player, so a video that fails to play still reaches
// the reward and the close button. With waitTime 2.5 the text reads 2.5, 1.5, 0.5, the circle's
// fill goes 1, 0.6, 0.2, and the loop ends after three waits.
engine::Routine QEVVideoAds::CountDown() {
  eslapseTime = 0;
  SetShown(closeBtn.get(), false);
  while (eslapseTime < waitTime) {
    if (countDownText) countDownText->SetText(FloatText(waitTime - eslapseTime));
    if (countDownCircle) countDownCircle->SetFillAmount(1.0f - eslapseTime / waitTime);
    co_await engine::WaitForSecondsRealtime{1.0f};
    eslapseTime += 1;
  }
  if (countDownCircle) SetShown(countDownCircle->gameObject(), false);
  SetShown(closeBtn.get(), true);
  SetShown(installBtn.get(), true);
  // The close button was hidden during the countdown, so the reward comes before the user can
  // close through it. If the routine is stopped early, no reward is given.
  if (onUserEarnedReward) onUserEarnedReward();
}

void QEVVideoAds::OnClickAds() {
  if (!adsData) return;
  ReportClick(*adsData);
  AdInhouseController::OnClickAd(*adsData);
}

// Runs from both OnClickClose and OnDestroy; the first call resets renderTexture, which turns the
// second into a no-op. The player and the image let go of the texture before it is released, so
// neither is left using a released target.
void QEVVideoAds::ReleaseTarget() {
  if (!renderTexture) return;
  if (videoPlayer) {
    videoPlayer->targetTexture.reset();
    if (auto* raw = videoPlayer->GetComponent<engine::RawImage>()) ClearIfShowing(raw, renderTexture);
  }
  renderTexture->Release();
  renderTexture.reset();
}

// Frees the render target at once instead of waiting for OnDestroy, then reports the close and
// runs onClose last.
void QEVVideoAds::OnClickClose() {
  if (closed_) return;
  closed_ = true;
  ReleaseTarget();
  engine::Object::Destroy(gameObject());
  if (adsData) AdInhouseController::OnCLoseAd(*adsData);
  if (onClose) onClose();
}

void QEVVideoAds::OnDestroy() { ReleaseTarget(); }

}  // namespace qev
