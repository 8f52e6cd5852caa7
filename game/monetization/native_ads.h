#pragma once
// Native ads inside the game's own UI. NativeAdsBase holds the views and the request and binding
// steps that both panels share: a request builds a new loader for `NativeAdUnitId`; the network's
// answers (loaded, failed, paid) may come on its own thread and are handed to the main thread; a
// received ad waits in `nativeAd` with `nativeLoaded` set until the next frame copies its icon,
// first image and texts into the views and registers them with the network. An ad without images
// binds its icon and texts and registers no image view.
//
// NativeAds is the game screen's panel: it asks for a new ad each time it is enabled and shows its
// panel once one is bound. NativeAdsListLevel is the panel under one level-list row: it asks when
// the list asks and shows only while an ad was received and the collapsible banner is collapsed.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"

namespace platform::adview {
class NativeAd;
struct AdError;
struct AdValue;
}  // namespace platform::adview

class NativeAdsBase : public engine::Component {
 public:
  // The native ad unit (a scene setting).
  std::string NativeAdUnitId = kDefaultNativeAdUnitId;
  static constexpr const char* kDefaultNativeAdUnitId = "oneline-native-test";

  std::shared_ptr<platform::adview::NativeAd> nativeAd;
  bool nativeLoaded = false;
  engine::Handle<engine::GameObject> adNativePanel;
  engine::Handle<engine::RawImage> adIcon;
  engine::Handle<engine::RawImage> adImage;
  engine::Handle<engine::RawImage> adChoices;
  engine::Handle<engine::Text> adHeadline;
  engine::Handle<engine::Text> adCallToAction;
  engine::Handle<engine::Text> adAdvertiser;

  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override;

 protected:
  // Builds a loader and asks it for one ad.
  void Request();
  // Copies the ad into the views and registers them (steps shared by both panels).
  void BindViews(platform::adview::NativeAd& ad);
  // Reports a paid impression to analytics and attribution.
  void OnPaidValue(const platform::adview::AdValue& value);
  // Subscribes OnPaidValue, handed to the main thread.
  void ListenToPaid(platform::adview::NativeAd& ad);
  void SetPanelActive(bool active);

  virtual void OnLoaded(std::shared_ptr<platform::adview::NativeAd> ad) = 0;
  virtual void OnFailed(const platform::adview::AdError& error) = 0;
  virtual void Bind() = 0;
};

class NativeAds : public NativeAdsBase {
 public:
  void RequestNativeAd();
  void ShowNative(bool isShow);
  void HideLoadingAOAHandle(const void* payload);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void OnLoaded(std::shared_ptr<platform::adview::NativeAd> ad) override;
  void OnFailed(const platform::adview::AdError& error) override;
  void Bind() override;
};

class NativeAdsListLevel : public NativeAdsBase {
 public:
  // An ad has been received at least once.
  bool isLoaded = false;

  void RequestNative() { RequestNativeAd(); }
  void RequestNativeAd();
  // True shows the panel exactly when an ad was received; false hides it.
  void ShowNative(bool isShow);
  void HideLoadingAOAHandle(const void* payload);

 protected:
  void OnLoaded(std::shared_ptr<platform::adview::NativeAd> ad) override;
  void OnFailed(const platform::adview::AdError& error) override;
  void Bind() override;
};
