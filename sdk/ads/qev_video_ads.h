#pragma once
// A full-screen in-house video ad: a copy of a template made for each show. The video plays into a
// render target; after a countdown of `waitTime` seconds of real time the reward is granted and the
// close and install buttons appear. Closing (or destroying) the copy releases its render target.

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
class RenderTexture;
class Text;
class VideoPlayer;
}  // namespace engine

namespace qev {

class QEVVideoAds : public engine::Component {
 public:
  std::optional<QEVAdsData> adsData;
  engine::Handle<engine::VideoPlayer> videoPlayer;
  engine::Handle<engine::GameObject> closeBtn;
  engine::Handle<engine::GameObject> installBtn;
  engine::Handle<engine::Text> countDownText;
  engine::Handle<engine::Image> countDownCircle;
  std::shared_ptr<engine::RenderTexture> renderTexture;
  std::function<void()> onClose;
  std::function<void()> onUserEarnedReward;
  float eslapseTime = 0;
  float waitTime = 15.0f;
  int width = 1920;
  int height = 1080;

  QEVVideoAds* Spawn(const QEVAdsData& data, std::function<void()> onUserEarnedRewardCallback,
                     std::function<void()> onCloseCallback);
  void Init(const QEVAdsData& data, std::function<void()> onUserEarnedRewardCallback, std::function<void()> onCloseCallback);

  void OnClickAds();
  void OnClickClose();

  void Start() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine CountDown();
  void ReleaseTarget();

  bool closed_ = false;
};

}  // namespace qev
