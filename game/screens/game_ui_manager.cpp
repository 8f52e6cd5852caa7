/*
 * Turns bus events into Show and Hide calls on panels that are reached through handles, so a panel
 * that is not set or already gone is skipped. Listeners live from OnEnable to OnDisable, while the
 * data-loaded subscription lasts from Awake to OnDestroy. CheckNetwork, polled by Update, is
 * itself a sender: on losing the connection it posts InternetConnection, which comes back to
 * InternetHandle. The rating offer is the one delayed step and is kept in rateOffer_ so that
 * OnDestroy can cancel it.
 */
#include "game/screens/game_ui_manager.h"

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "game/core/data_manager.h"
#include "game/framework/event_dispatcher.h"
#include "game/framework/sound_manager.h"
#include "game/monetization/ads_manager.h"
#include "game/screens/screen_common.h"

ENGINE_COMPONENT(GameUIManager);

void GameUIManager::Awake() {
  // The callback holds a handle, not this, so a call after the component is gone finds null and
  // does nothing.
  engine::Handle<GameUIManager> self(this);
  dataLoadedToken_ = DataManager::OnDataLoaded.Add([self] {
    if (GameUIManager* me = self.get()) me->DataManager_OnLoaded();
  });
}

void GameUIManager::OnDestroy() {
  DataManager::OnDataLoaded.Remove(dataLoadedToken_);
  rateOffer_.Kill();
}

void GameUIManager::OnEnable() {
  EventDispatcher* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::ShowListLevel, this, &GameUIManager::ShowListLevelHandler);
  bus->RegisterListener(EventID::HideListLevel, this, &GameUIManager::HideListLevelHandle);
  bus->RegisterListener(EventID::ShowSetting, this, &GameUIManager::ShowSettingHandler);
  bus->RegisterListener(EventID::HideSetting, this, &GameUIManager::HideSettingHandle);
  bus->RegisterListener(EventID::InternetConnection, this, &GameUIManager::InternetHandle);
  bus->RegisterListener(EventID::FinishLevel, this, &GameUIManager::FinishLevelHandle);
}

void GameUIManager::OnDisable() {
  EventDispatcher* bus = EventDispatcher::Existing();
  // The bus may already be gone at this point; then there is nothing left to unregister from.
  if (!bus) return;
  bus->RemoveListener(EventID::ShowListLevel, this, &GameUIManager::ShowListLevelHandler);
  bus->RemoveListener(EventID::HideListLevel, this, &GameUIManager::HideListLevelHandle);
  bus->RemoveListener(EventID::ShowSetting, this, &GameUIManager::ShowSettingHandler);
  bus->RemoveListener(EventID::HideSetting, this, &GameUIManager::HideSettingHandle);
  bus->RemoveListener(EventID::InternetConnection, this, &GameUIManager::InternetHandle);
  bus->RemoveListener(EventID::FinishLevel, this, &GameUIManager::FinishLevelHandle);
}

void GameUIManager::DataManager_OnLoaded() { screens::SetActive(UISplash, false); }

void GameUIManager::ShowListLevelHandler(const EventPayload&) {
  if (::UIListLevel* list = UIListLevel.get()) list->Show();
  SoundManager::Play("Button");
}

void GameUIManager::HideListLevelHandle(const EventPayload&) {
  if (::UIListLevel* list = UIListLevel.get()) list->Hide();
  SoundManager::Play("Button");
}

void GameUIManager::ShowSettingHandler(const EventPayload&) {
  if (::UISetting* setting = UISetting.get()) setting->Show({});
  SoundManager::Play("Button");
}

void GameUIManager::HideSettingHandle(const EventPayload&) {
  if (::UISetting* setting = UISetting.get()) setting->Hide();
  SoundManager::Play("Button");
}

void GameUIManager::InternetHandle(const EventPayload& param) {
  // A null pointer means no bool was sent, which is kept apart from a sent false: only the latter
  // opens the popup.
  const bool* reachable = param.Get<bool>();
  if (!reachable) {
    engine::Debug::LogWarning("[GameUIManager] InternetConnection without a bool payload");
    return;
  }
  UIAnimation* popup = UIPopupInternet.get();
  if (!*reachable) {
    if (popup) popup->Show();
    return;
  }
  if (popup) popup->Hide();
  if (AdsManager::isInit) {
    // Each ad kind is requested only when none is ready, and neither before isInit is set.
    if (!AdsManager::InterstitialIsReady()) AdsManager::InterLoad();
    if (!AdsManager::VideoRewaredIsReady()) AdsManager::RewardLoad();
  }
}

void GameUIManager::FinishLevelHandle(const EventPayload&) {
  // A stored rate of 1 suppresses the offer; a missing key counts as 0 and lets it through.
  if (engine::Prefs::GetInt("rate", 0) == 1) return;
  DataManager* data = DataManager::Instance();
  // With showRateLevel at 3 the offer comes on finishing level 4, and on no other level.
  if (!data || screens::CurrentLevelNumber() != data->GameConfig().showRateLevel + 1) return;
  engine::Handle<GameUIManager> self(this);
  rateOffer_ = engine::Tween::DelayedCall(kRateDelay, [self] {
    GameUIManager* me = self.get();
    if (!me) return;
    if (::UIPopupRate* rate = me->UIPopupRate.get()) rate->Show({});
  });
  rateOffer_.SetLink(this);
}

void GameUIManager::CheckNetwork() {
  const bool reachable = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  // isCheckNetwork is true while a loss has been handled, so only a change acts: ten offline
  // frames in a row post one event and hide objDraw once.
  if (!reachable && !isCheckNetwork) {
    engine::Debug::Log("No internet connection.");
    screens::SetActive(objDraw, false);
    isCheckNetwork = true;
    EventDispatcher::Instance()->PostEvent(EventID::InternetConnection, false);
  } else if (reachable && isCheckNetwork) {
    engine::Debug::Log("Internet connection available.");
    screens::SetActive(objDraw, true);
    isCheckNetwork = false;
  }
}

void GameUIManager::Update() { CheckNetwork(); }

void GameUIManager::VisitFields(engine::FieldVisitor& v) {
  v("UIListLevel", UIListLevel);
  v("UISetting", UISetting);
  v("UIPopupRate", UIPopupRate);
  v("UIPopupInternet", UIPopupInternet);
  v("UISplash", UISplash);
  v("objDraw", objDraw);
  v("isCheckNetwork", isCheckNetwork);
}
