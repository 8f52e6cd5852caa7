/*
 * Takes the HUD from play to finish and on to the next level. Bus events set its looks: InitLevel
 * resets it, FinishLevel shows the tick and later the Next button, and ShowHint and ShowTutorial
 * share one hand object. The buttons feed the same bus: NextClick covers the screen, asks for an
 * interstitial and posts InitLevel, while HintClick usually leads through a rewarded video to
 * ShowHint. Three members hold pending motion, nextShow, loadingDone_ and finishMove, so that a
 * later step can kill what has become stale.
 */
#include "game/screens/ui_ingame.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/tween/transform_tweens.h"
#include "game/core/data_manager.h"
#include "game/core/positions_data.h"
#include "game/framework/event_dispatcher.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/analytics_payloads.h"
#include "game/monetization/banner_loading.h"
#include "game/monetization/firebase_manager.h"
#include "game/monetization/notification_manager.h"
#include "game/screens/screen_common.h"

ENGINE_COMPONENT(UIIngame);

using engine::Vector3;

namespace {

// Shift from a marked point to the hand's position: a mark at (2, 3) puts the hand at (2.5, 2.5).
const Vector3 kHandOffset{0.5f, -0.5f, 0};
const Vector3 kPointerOffset{0.6f, 0.1f, 0};
const Vector3 kPointerMove{-0.2f, 0.2f, 0};

// A world point of the level at the hand's own depth (it lies on the HUD's plane).
Vector3 AtDepth(engine::Vector2 p, float z) { return {p.x + kHandOffset.x, p.y + kHandOffset.y, z}; }

}  // namespace

void UIIngame::Awake() {
  engine::Handle<UIIngame> self(this);
  dataLoadedToken_ = DataManager::OnDataLoaded.Add([self] {
    if (UIIngame* me = self.get()) me->DataManager_OnLoaded();
  });
}

void UIIngame::OnDestroy() {
  DataManager::OnDataLoaded.Remove(dataLoadedToken_);
  nextShow.Kill();
  loadingDone_.Kill();
  finishMove.Kill();
}

void UIIngame::Start() {
  if (BannerLoading* banner = BannerLoading::Instance()) banner->LoadBannerAd();
  engine::Handle<UIIngame> self(this);
  // One binder serves the three buttons. The inner lambda copies self and click because it
  // outlives Start, whose locals are gone by the time of a tap.
  auto bind = [&](const engine::Handle<engine::Button>& button, void (UIIngame::*click)()) {
    if (engine::Button* b = button.get()) {
      b->onClick().AddListener([self, click] {
        if (UIIngame* me = self.get()) (me->*click)();
      });
    }
  };
  bind(btnNext, &UIIngame::NextClick);
  bind(btnHint, &UIIngame::HintClick);
  bind(btnListLevel, &UIIngame::ListLevelClick);
  Reset();
}

void UIIngame::OnEnable() {
  EventDispatcher* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::InitLevel, this, &UIIngame::InitLevelHandler);
  bus->RegisterListener(EventID::FinishLevel, this, &UIIngame::FinishLevelHandler);
  bus->RegisterListener(EventID::ShowHint, this, &UIIngame::ShowHintHandler);
  bus->RegisterListener(EventID::ShowTutorial, this, &UIIngame::ShowTutorialHandler);
  bus->RegisterListener(EventID::LevelContent, this, &UIIngame::LevelContentHandler);
  bus->RegisterListener(EventID::OnCloseInter, this, &UIIngame::ShowBannerLoading);
}

void UIIngame::OnDisable() {
  EventDispatcher* bus = EventDispatcher::Existing();
  if (!bus) return;
  bus->RemoveListener(EventID::InitLevel, this, &UIIngame::InitLevelHandler);
  bus->RemoveListener(EventID::FinishLevel, this, &UIIngame::FinishLevelHandler);
  bus->RemoveListener(EventID::ShowHint, this, &UIIngame::ShowHintHandler);
  bus->RemoveListener(EventID::ShowTutorial, this, &UIIngame::ShowTutorialHandler);
  bus->RemoveListener(EventID::LevelContent, this, &UIIngame::LevelContentHandler);
  bus->RemoveListener(EventID::OnCloseInter, this, &UIIngame::ShowBannerLoading);
}

// The look of a level in play. The hand and the loading cover are not touched here; HideHand and
// loadingDone_ deal with them.
void UIIngame::Reset() {
  screens::SetActive(btnNext, false);
  screens::SetActive(btnHint, true);
  screens::SetActive(tick, false);
  screens::SetActive(fade, false);
  screens::SetActive(nativeAds, false);
}

void UIIngame::ShowLoading1s() {
  screens::SetActive(dongho, false);
  screens::SetActive(loading, true);
  engine::Handle<UIIngame> self(this);
  // A repeated call restarts the full wait; the older timer would otherwise take the cover away
  // too early.
  loadingDone_.Kill();
  loadingDone_ = engine::Tween::DelayedCall(kLoadingTime, [self] {
    UIIngame* me = self.get();
    if (!me) return;
    if (BannerLoading* banner = BannerLoading::Instance()) banner->HideBanner();
    screens::SetActive(me->loading, false);
  });
  loadingDone_.SetLink(this);
}

void UIIngame::InitLevelHandler(const EventPayload&) {
  Reset();
  if (engine::Text* title = txtCurrentLevel.get()) title->SetText("LEVEL " + std::to_string(screens::CurrentLevelNumber()));
  // A Next button still waiting from the finished level must not pop up in the new one.
  if (nextShow) nextShow.Kill();
  nextShow = {};
}

void UIIngame::FinishLevelHandler(const EventPayload&) {
  screens::SetActive(btnHint, false);
  screens::SetActive(tick, true);
  HideHand();
  engine::Handle<UIIngame> self(this);
  nextShow.Kill();
  nextShow = engine::Tween::DelayedCall(kNextDelay, [self] {
    UIIngame* me = self.get();
    if (!me) return;
    screens::SetActive(me->btnNext, true);
    screens::SetActive(me->fade, true);
    DataManager* data = DataManager::Instance();
    screens::SetActive(me->nativeAds, data && data->GameConfig().isShowNativeWinLose);
    NotificationManager::SetupLocalPush();
  });
  nextShow.SetLink(this);
}

void UIIngame::HideHand() {
  // The tutorial moves the transform with a plain tween and the hint with the finishMove sequence,
  // so both are stopped before hiding.
  if (engine::GameObject* h = hand.get()) engine::Tween::Kill(h->transform());
  finishMove.Kill();
  screens::SetActive(hand, false);
}

void UIIngame::ShowHintHandler(const EventPayload& param) {
  const PositionsData* data = param.Get<PositionsData>();
  engine::GameObject* h = hand.get();
  // HandleShowAdsForHint and the reward callback post ShowHint without positions, so they land in
  // the else branch; only a payload with at least one position moves the hand.
  if (data && !data->positions.empty() && h) {
    screens::SetActive(btnHint, false);
    engine::Transform* t = h->transform();
    const float z = t->position().z;
    engine::Tween::Kill(t);
    finishMove.Kill();
    t->SetPosition(AtDepth(data->positions[0], z));
    screens::SetActive(hand, true);
    finishMove = engine::Sequence::Create();
    // With marks A, B and C the hand starts at A and moves to B, C and back to A, three steps of
    // kHandStep; the closing move lets the loop restart without a jump.
    for (size_t i = 1; i < data->positions.size(); ++i) finishMove.Append(engine::DOMove(t, AtDepth(data->positions[i], z), kHandStep));
    finishMove.Append(engine::DOMove(t, AtDepth(data->positions[0], z), kHandStep));
    finishMove.SetLoops(-1, engine::LoopType::Restart).SetLink(h);
  } else {
    // A hint from the button, or marks without a position: no hand.
    HideHand();
  }
  FirebaseManager::LogEvent("Level_" + std::to_string(screens::CurrentLevelNumber()) + "_hint");
}

void UIIngame::ShowTutorialHandler(const EventPayload& param) {
  const int* which = param.Get<int>();
  // Only the tutorial numbered 2 points at the hint button; a missing payload is ignored too.
  if (!which || *which != 2) return;
  engine::GameObject* h = hand.get();
  engine::Button* hint = btnHint.get();
  if (!h || !hint) return;
  engine::Transform* t = h->transform();
  const Vector3 from = hint->transform()->position() + kPointerOffset;
  engine::Tween::Kill(t);
  finishMove.Kill();
  t->SetPosition(from);
  screens::SetActive(hand, true);
  // With the two offsets the hand swings between (0.6, 0.1) and (0.4, 0.3), measured from the hint
  // button, back and forth without end.
  engine::DOMove(t, from + kPointerMove, kPointerTime).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

void UIIngame::LevelContentHandler(const EventPayload& param) {
  const std::string* text = param.Get<std::string>();
  // No string in the event clears the question instead of leaving the old one.
  if (engine::Text* question = txtQuestion.get()) question->SetText(text ? *text : std::string());
}

void UIIngame::ShowBannerLoading(const EventPayload&) {
  if (BannerLoading* banner = BannerLoading::Instance()) banner->ShowBanner();
}

void UIIngame::NextClick() {
  // Level and placement are read before InitLevel is posted, so the ad report names the level just
  // finished: level 7 gives level_7.
  const int level = screens::CurrentLevelNumber();
  const std::string placement = "level_" + std::to_string(level);
  ShowLoading1s();
  engine::Handle<UIIngame> self(this);
  AdsManager::ShowInterstitial(
      [self, placement](AdEvent result) {
        if (UIIngame* me = self.get()) me->OnNextInterstitialResult(result, placement);
      },
      placement, std::to_string(level), false);
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  Reset();
}

void UIIngame::HintClick() {
  // Hidden before the ad request, so a second tap cannot ask for another video; a failed ad brings
  // it back.
  screens::SetActive(btnHint, false);
  HandleShowAdsForHint();
}

void UIIngame::HandleShowAdsForHint() {
  const int level = screens::CurrentLevelNumber();
  DataManager* data = DataManager::Instance();
  const StagesAsset* set = data ? data->StagesAsset() : nullptr;
  // list[2] is the third entry, hence the test for a size above 2. While it is locked, level 2
  // gives its hint without an ad; once it is unlocked, level 2 asks for the video as the others
  // do.
  const bool thirdLocked = set && set->list.size() > 2 && set->list[2] && !set->list[2]->isUnlocked;
  if (level == 2 && thirdLocked) {
    EventDispatcher::Instance()->PostEvent(EventID::ShowHint);
    return;
  }
  const std::string placement = "hint_" + std::to_string(level);
  engine::Handle<UIIngame> self(this);
  AdsManager::ShowVideoReward(
      [self, placement](AdEvent result) {
        if (UIIngame* me = self.get()) me->OnHintRewardResult(result, placement);
      },
      placement, std::to_string(level));
}

void UIIngame::ListLevelClick() {
  if (engine::GameObject* pencil = engine::GameObject::Find("Pencil")) pencil->SetActive(false);
  EventDispatcher::Instance()->PostEvent(EventID::ShowListLevel);
}

void UIIngame::OnNextInterstitialResult(AdEvent result, const std::string& position) {
  AdsManager::isAdShowing = false;
  Feature_ADS_INTER report;
  report.AdsPosition = position;
  // Both results are reported as a fail and bring the banner back here. After a success the banner
  // is shown when OnCloseInter arrives instead.
  if (result == AdEvent::Fail || result == AdEvent::NotTimeToShow) {
    report.AdsStatus = STATUS_RESULT::_fail;
    FirebaseManager::LogEvent(report);
    if (BannerLoading* banner = BannerLoading::Instance()) banner->ShowBanner();
  } else if (result == AdEvent::Success) {
    report.AdsStatus = STATUS_RESULT::_success;
    FirebaseManager::LogEvent(report);
  }
}

void UIIngame::OnHintRewardResult(AdEvent result, const std::string& position) {
  AdsManager::isAdShowing = false;
  Feature_ADS_REWARD report;
  report.AdsPosition = position;
  if (result == AdEvent::Fail) {
    screens::SetActive(btnHint, true);
    report.AdsStatus = STATUS_RESULT::_fail;
    FirebaseManager::LogEvent(report);
  } else if (result == AdEvent::Success) {
    AdsManager::latestAdsIsReward = true;
    EventDispatcher::Instance()->PostEvent(EventID::ShowHint);
    report.AdsStatus = STATUS_RESULT::_success;
    FirebaseManager::LogEvent(report);
  } else {
    // Other results give the button back without a report, so the hint can be asked for again.
    screens::SetActive(btnHint, true);
  }
}

void UIIngame::VisitFields(engine::FieldVisitor& v) {
  v("txtCurrentLevel", txtCurrentLevel);
  v("txtQuestion", txtQuestion);
  v("btnNext", btnNext);
  v("btnHint", btnHint);
  v("btnListLevel", btnListLevel);
  v("tick", tick);
  v("hand", hand);
  v("loading", loading);
  v("fade", fade);
  v("nativeAds", nativeAds);
  v("dongho", dongho);
}
