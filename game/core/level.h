#pragma once
// The root of a level template: hides the answer picture and the hint marks, starts the first
// levels' tutorials, hands the question text to the screen, blinks the hint marks on a hint and
// plays the win presentation.

#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/physics2d/collider2d.h"
#include "engine/render2d/sprite_renderer.h"
#include "game/framework/event_payload.h"

class Level : public engine::Component {
 public:
  engine::Handle<engine::SpriteRenderer> drawObject;
  engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
  engine::Handle<engine::GameObject> hintGroup;
  std::string content;
  bool lineEnterWall = false;
  std::vector<engine::Handle<engine::SpriteRenderer>> hints;
  engine::Color originColor{0, 0, 0, 1};
  engine::Color hideColor{0, 0, 0, 0};

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  void FinishLevelHandler(const EventPayload& param);
  void ShowHintHandler(const EventPayload& param);
  void OnChildTriggerEnter(engine::Collider2D* collider);
  void OnChildTriggerExit(engine::Collider2D* collider);

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void Prepare();
  void PlayAnimation(const char* name);
};
