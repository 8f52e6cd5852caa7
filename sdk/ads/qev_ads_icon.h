#pragma once
// A cross-promotion icon placed in a scene: hidden at first, it fills itself with the cached icon
// ad after `delay` seconds of real time; a click reports it and opens its link.

#include <memory>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "sdk/ads/qev_ads_store.h"

namespace engine {
class GameObject;
class RawImage;
class Texture2D;
}  // namespace engine

namespace qev {

class QEVAdsIcon : public engine::Component {
 public:
  std::optional<QEVAdsData> adsData;
  engine::Handle<engine::RawImage> adsImage;
  engine::Handle<engine::GameObject> iconBackground;
  int delay = 10;

  void OnClickAds();

  void Start() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine Fill();
  void SetBackground(bool shown);

  std::shared_ptr<engine::Texture2D> texture_;
};

}  // namespace qev
