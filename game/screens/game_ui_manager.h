#pragma once
// Runs the game screen's panels: opens and closes the level list, the settings and the
// no-internet popup on bus events, offers the rating popup after the chosen level, hides the
// splash once the data is ready and watches network reachability every frame.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "game/framework/event_payload.h"
#include "game/framework/ui_animation.h"
#include "game/core/ui_list_level.h"
#include "game/screens/ui_popup_rate.h"
#include "game/screens/ui_setting.h"

class GameUIManager : public engine::Component {
 public:
  static constexpr float kRateDelay = 2.6f;

  engine::Handle<::UIListLevel> UIListLevel;
  engine::Handle<::UISetting> UISetting;
  engine::Handle<::UIPopupRate> UIPopupRate;
  engine::Handle<UIAnimation> UIPopupInternet;
  engine::Handle<engine::GameObject> UISplash;
  engine::Handle<engine::GameObject> objDraw;
  bool isCheckNetwork = false;

  void DataManager_OnLoaded();
  void ShowListLevelHandler(const EventPayload& param);
  void HideListLevelHandle(const EventPayload& param);
  void ShowSettingHandler(const EventPayload& param);
  void HideSettingHandle(const EventPayload& param);
  void InternetHandle(const EventPayload& param);
  void FinishLevelHandle(const EventPayload& param);
  void CheckNetwork();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Event<>::Token dataLoadedToken_ = 0;
  engine::Tween rateOffer_;
};
