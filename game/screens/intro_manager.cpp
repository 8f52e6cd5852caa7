/*
 * Walks through the panels as a chain of callbacks: Init fades in the first one,
 * PlaySequentialAnimations starts its two animations and a timer that shows Next, and NextButton
 * fades it out and moves on to the following index. idAnim is the shared position in that chain
 * and picks the entry in both lstAnim and lstObjAnim. FadeAnimation is the coroutine under each
 * fade, and its done callback carries control to the next step. Pressing Next on the last panel
 * and earning the skip reward both end in Finish.
 */
#include "game/screens/intro_manager.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/tween/transform_tweens.h"
#include "game/monetization/admob_manager.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/analytics_payloads.h"
#include "game/monetization/firebase_manager.h"
#include "game/screens/screen_common.h"

ENGINE_COMPONENT(IntroManager);

void IntroManager::OnEnable() {
  // The key is tested only here, so writing it while the intro is already running does not end it.
  if (engine::Prefs::HasKey("FistOpen")) {
    gameObject()->SetActive(false);
    return;
  }
  screens::SetActive(objIngame, false);
}

// However the intro goes away (its end, Skip, the remote switch that turns it off for good), the
// game screen it hid comes back.
void IntroManager::OnDisable() {
  engine::GameObject* ingame = objIngame.get();
  if (!ingame || isDestroying() || gameObject()->destroying() || ingame->destroying()) return;
  if (!ingame->activeSelf()) ingame->SetActive(true);
}

engine::SkeletonGraphic* IntroManager::Panel(int index) const {
  // An index out of range gives null, which the fade and play methods accept.
  if (index < 0 || static_cast<size_t>(index) >= lstAnim.size()) return nullptr;
  return lstAnim[static_cast<size_t>(index)].get();
}

void IntroManager::Init() {
  for (const auto& handle : lstAnim) {
    if (engine::SkeletonGraphic* a = handle.get()) a->color.a = 0;
  }
  engine::Handle<IntroManager> self(this);
  engine::Handle<engine::SkeletonGraphic> first(Panel(idAnim));
  StartCoroutine(FadeAnimation(first, 1, kFadeTime, [self, first] {
    if (IntroManager* me = self.get()) me->PlaySequentialAnimations(first.get(), "1", "2");
  }));
  // Listeners are added once; a second Init would otherwise make one tap run NextButton twice.
  if (!bound_) {
    bound_ = true;
    if (engine::Button* next = btnNext.get()) {
      next->onClick().AddListener([self] {
        if (IntroManager* me = self.get()) me->NextButton();
      });
    }
    if (engine::Button* skip = btnSkip.get()) {
      skip->onClick().AddListener([self] {
        if (IntroManager* me = self.get()) me->Skip();
      });
    }
  }
  screens::SetActive(navigation, true);
  AddPulseEffect(btnSkip.get(), 1.1f, 0.5f);
}

void IntroManager::AddPulseEffect(engine::Button* button, float scaleAmount, float duration) {
  if (!button) return;
  engine::DOScale(button->transform(), scaleAmount, duration).SetLoops(-1, engine::LoopType::Yoyo);
}

void IntroManager::PlaySequentialAnimations(engine::SkeletonGraphic* animation, const std::string& anim1,
                                            const std::string& anim2) {
  engine::Handle<IntroManager> self(this);
  // The timer is set before the null check, so a missing panel still gets its Next button.
  Invoke("SetActiveNext", kNextDelay, [self] {
    if (IntroManager* me = self.get()) me->SetActiveNext();
  });
  if (!animation) return;
  engine::Handle<engine::SkeletonGraphic> anim(animation);
  animation->animationState().SetAnimation(0, anim1, false).OnComplete([anim, anim2](engine::TrackEntry) {
    if (engine::SkeletonGraphic* a = anim.get()) a->animationState().SetAnimation(0, anim2, true);
  });
}

void IntroManager::SetActiveNext() {
  engine::Debug::LogError("Active next");
  screens::SetActive(btnNext, true);
}

void IntroManager::NextButton() {
  // Hidden until the new panel's timer runs out, so a second tap cannot advance idAnim in the
  // middle of the fade.
  screens::SetActive(btnNext, false);
  if (idAnim == 2) {
    Finish();
    return;
  }
  const int previous = idAnim;
  idAnim += 1;
  SetNavigation(idAnim);
  engine::Handle<IntroManager> self(this);
  engine::Handle<engine::SkeletonGraphic> from(Panel(previous));
  // Trace from idAnim 0: it becomes 1, panel 0 fades to alpha 0, then object 0 goes off, object 1
  // comes on and panel 1 starts.
  StartCoroutine(FadeAnimation(from, 0, kFadeTime, [self, previous] {
    IntroManager* me = self.get();
    if (!me) return;
    auto object = [me](int i) {
      return i >= 0 && static_cast<size_t>(i) < me->lstObjAnim.size() ? me->lstObjAnim[static_cast<size_t>(i)]
                                                                       : engine::Handle<engine::GameObject>();
    };
    screens::SetActive(object(previous), false);
    screens::SetActive(object(me->idAnim), true);
    engine::Handle<engine::SkeletonGraphic> next(me->Panel(me->idAnim));
    // Init left this panel at alpha 0; a duration of 0 sets it to 1 without a frame's wait.
    me->StartCoroutine(me->FadeAnimation(next, 1, 0, {}));
    me->PlaySequentialAnimations(next.get(), "1", "2");
  }));
}

// NextButton passes 1 or 2; the move to 2 shifts posPoint2 as well, and only x changes in each.
void IntroManager::SetNavigation(int id) {
  engine::Transform* dot = posNavigation.get();
  if (id == 1) {
    if (engine::Transform* to = posNavigation2.get(); dot && to) engine::DOMoveX(dot, to->position().x, kNavigationTime);
  } else if (id == 2) {
    if (engine::Transform* to = posnavigation3.get(); dot && to) engine::DOMoveX(dot, to->position().x, kNavigationTime);
    engine::Transform* second = posPoint2.get();
    if (engine::Transform* to = pos2_3.get(); second && to) engine::DOMoveX(second, to->position().x, kNavigationTime);
  }
}

void IntroManager::Skip() {
  engine::Debug::Log("Skip");
  engine::Handle<IntroManager> self(this);
  AdsManager::ShowVideoReward(
      [self](AdEvent result) {
        if (IntroManager* me = self.get()) me->OnSkipRewardResult(result);
      },
      "intro_", std::to_string(screens::CurrentLevelNumber()));
}

// Of the results only Success ends the intro. Fail is reported and leaves it running, and others
// just clear the showing flag.
void IntroManager::OnSkipRewardResult(AdEvent result) {
  AdsManager::isAdShowing = false;
  Feature_ADS_REWARD report;
  if (result == AdEvent::Fail) {
    report.AdsStatus = STATUS_RESULT::_fail;
    FirebaseManager::LogEvent(report);
  } else if (result == AdEvent::Success) {
    AdsManager::latestAdsIsReward = true;
    report.AdsStatus = STATUS_RESULT::_success;
    FirebaseManager::LogEvent(report);
    Finish();
    engine::Debug::Log("nhan rewards3");
  }
}

void IntroManager::Finish() {
  if (AdmobManager* banner = AdmobManager::Instance()) {
    banner->isCloseCollap = true;
    banner->LoadBannerAd();
  }
  // Shown before the intro goes off, so OnDisable finds it active and has nothing to do.
  screens::SetActive(objIngame, true);
  gameObject()->SetActive(false);
}

// The handle is held by value across frames and looked up again after each wait. A target missing
// at the start still runs done, so the chain goes on; one lost during the fade ends the routine
// without calling it.
engine::Routine IntroManager::FadeAnimation(engine::Handle<engine::SkeletonGraphic> animation, float targetOpacity,
                                            float duration, std::function<void()> done) {
  engine::SkeletonGraphic* a = animation.get();
  if (!a) {
    if (done) done();
    co_return;
  }
  const float start = a->color.a;
  float elapsed = 0;
  for (;;) {
    if (elapsed >= duration) {
      if (engine::SkeletonGraphic* now = animation.get()) now->color.a = targetOpacity;
      if (done) done();
      co_return;
    }
    co_await engine::WaitForNextFrame{};
    elapsed += engine::Time::deltaTime();
    engine::SkeletonGraphic* now = animation.get();
    if (!now) co_return;
    // Fading 1 to 0 over 0.25 s, 0.1 s in gives 1 - 0.4 = 0.6. The clamp stops a long frame from
    // overshooting, and the division is reached only with a positive duration.
    now->color.a = start + (targetOpacity - start) * std::clamp(elapsed / duration, 0.0f, 1.0f);
  }
}

// Unlike PlaySequentialAnimations, Next appears here when the animation completes, not after a
// fixed delay.
void IntroManager::PlayAnimation(engine::SkeletonGraphic* animation, const std::string& name, bool loop) {
  if (!animation) return;
  engine::Handle<IntroManager> self(this);
  animation->animationState().SetAnimation(0, name, loop).OnComplete([self](engine::TrackEntry) {
    if (IntroManager* me = self.get()) screens::SetActive(me->btnNext, true);
  });
}

void IntroManager::SetAnimationOpacity(engine::SkeletonGraphic* animation, float opacity, float duration,
                                       std::function<void()> done) {
  StartCoroutine(FadeAnimation(engine::Handle<engine::SkeletonGraphic>(animation), opacity, duration, std::move(done)));
}

void IntroManager::VisitFields(engine::FieldVisitor& v) {
  v("lstAnim", lstAnim);
  v("lstObjAnim", lstObjAnim);
  v("btnNext", btnNext);
  v("btnSkip", btnSkip);
  v("posNavigation", posNavigation);
  v("posPoint2", posPoint2);
  v("posNavigation2", posNavigation2);
  v("posnavigation3", posnavigation3);
  v("pos2_3", pos2_3);
  v("navigation", navigation);
  v("objIngame", objIngame);
  v("vecBig", vecBig);
  v("vecSmall", vecSmall);
  v("isOffBanner", isOffBanner);
  v("idAnim", idAnim);
}
