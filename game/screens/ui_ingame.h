#pragma once
// The heads-up display over the level: title, question, the Next, Hint and level-list buttons,
// the solved tick, the tutorial hand and the loading cover between levels. It asks for the
// interstitial on Next and the rewarded video for a hint, and reports their results.

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/framework/event_payload.h"
#include "game/monetization/ad_types.h"

class UIIngame : public engine::Component {
 public:
  static constexpr float kNextDelay = 2.5f;
  static constexpr float kLoadingTime = 2.0f;
  static constexpr float kHandStep = 0.6f;
  static constexpr float kPointerTime = 0.7f;

  engine::Handle<engine::Text> txtCurrentLevel;
  engine::Handle<engine::Text> txtQuestion;
  engine::Handle<engine::Button> btnNext;
  engine::Handle<engine::Button> btnHint;
  engine::Handle<engine::Button> btnListLevel;
  engine::Handle<engine::GameObject> tick;
  engine::Handle<engine::GameObject> hand;
  engine::Handle<engine::GameObject> loading;
  engine::Handle<engine::GameObject> fade;
  engine::Handle<engine::GameObject> nativeAds;
  engine::Handle<engine::GameObject> dongho;
  engine::Tween nextShow;
  engine::Sequence finishMove;

  void DataManager_OnLoaded() {}
  void Reset();
  void ShowLoading1s();
  void InitLevelHandler(const EventPayload& param);
  void FinishLevelHandler(const EventPayload& param);
  void ShowHintHandler(const EventPayload& param);
  void ShowTutorialHandler(const EventPayload& param);
  void LevelContentHandler(const EventPayload& param);
  void ShowBannerLoading(const EventPayload& param);
  void NextClick();
  void HintClick();
  void ListLevelClick();
  void HandleShowAdsForHint();
  // The ad results; position is the placement the request named.
  void OnNextInterstitialResult(AdEvent result, const std::string& position);
  void OnHintRewardResult(AdEvent result, const std::string& position);

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void HideHand();
  engine::Event<>::Token dataLoadedToken_ = 0;
  engine::Tween loadingDone_;
};
