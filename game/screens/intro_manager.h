#pragma once
// The first-run intro: three animated panels, one after another, with navigation dots; Next
// comes back 2 s after each panel starts, Skip (shown when a rewarded video is ready) ends the
// intro for one. When the intro ends the game screen is shown and the bottom banner requested.
// Once the app was opened before ("FistOpen") the intro switches itself off.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "game/monetization/ad_types.h"

class IntroManager : public engine::Component {
 public:
  static constexpr float kFadeTime = 0.25f;
  static constexpr float kNextDelay = 2.0f;
  static constexpr float kNavigationTime = 0.25f;

  std::vector<engine::Handle<engine::SkeletonGraphic>> lstAnim;
  std::vector<engine::Handle<engine::GameObject>> lstObjAnim;
  engine::Handle<engine::Button> btnNext;
  engine::Handle<engine::Button> btnSkip;
  engine::Handle<engine::Transform> posNavigation;
  engine::Handle<engine::Transform> posPoint2;
  engine::Handle<engine::Transform> posNavigation2;
  engine::Handle<engine::Transform> posnavigation3;
  engine::Handle<engine::Transform> pos2_3;
  engine::Handle<engine::GameObject> navigation;
  engine::Handle<engine::GameObject> objIngame;
  engine::Vector3 vecBig{1.05f, 1.05f, 1.05f};
  engine::Vector3 vecSmall{0.95f, 0.95f, 0.95f};
  bool isOffBanner = false;
  int idAnim = 0;

  void Init();
  void AddPulseEffect(engine::Button* button, float scaleAmount, float duration);
  void PlaySequentialAnimations(engine::SkeletonGraphic* animation, const std::string& anim1, const std::string& anim2);
  void SetActiveNext();
  void NextButton();
  void SetNavigation(int id);
  void Skip();
  void OnSkipRewardResult(AdEvent result);
  // Runs once per frame on scaled time from the animation's present alpha to targetOpacity.
  engine::Routine FadeAnimation(engine::Handle<engine::SkeletonGraphic> animation, float targetOpacity, float duration,
                                std::function<void()> done);
  void PlayAnimation(engine::SkeletonGraphic* animation, const std::string& name, bool loop);
  void SetAnimationOpacity(engine::SkeletonGraphic* animation, float opacity, float duration, std::function<void()> done);

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::SkeletonGraphic* Panel(int index) const;
  // The intro's end: the banner asked for, the game screen shown, the intro switched off.
  void Finish();
  bool bound_ = false;
};
