#pragma once
// A full-screen in-house picture ad: a copy of a template made for each show. Its close button
// appears after a countdown of `waitTime` seconds of real time (so a paused game does not hold it);
// closing removes the copy.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "sdk/ads/qev_ads_store.h"

namespace engine {
class GameObject;
class Image;
class RawImage;
class Text;
class Texture2D;
}  // namespace engine

namespace qev {

class QEVInterstitialAds : public engine::Component {
 public:
  std::optional<QEVAdsData> adsData;
  engine::Handle<engine::RawImage> adsImage;
  engine::Handle<engine::GameObject> closeBtn;
  engine::Handle<engine::Text> countDownText;
  engine::Handle<engine::Image> countDownCircle;
  bool shouldUpdateAdsStatus = false;
  float eslapseTime = 0;
  float waitTime = 5.0f;
  std::function<void()> onClose;

  // On a template: a copy of its whole object (no parent) showing this ad.
  QEVInterstitialAds* Spawn(const QEVAdsData& data, std::function<void()> onCloseCallback);
  void Init(const QEVAdsData& data, std::function<void()> onCloseCallback);

  void OnClickAds();
  void OnClickClose();

  void Start() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine CountDown();

  std::shared_ptr<engine::Texture2D> texture_;
  bool closed_ = false;
};

}  // namespace qev
