/*
 * Drives one level instance from its appearance to its win. Enabling it subscribes to ShowHint and
 * FinishLevel, then prepares the picture, the marks, the tutorial and the question text; Start
 * begins the first animation. ShowHint sets the marks blinking, and FinishLevel stops them and
 * runs the two win animations. The marks in hints and the colour pair originColor and hideColor
 * are shared by these steps.
 */
#include "game/core/level.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "game/core/data_manager.h"
#include "game/core/positions_data.h"
#include "game/framework/event_dispatcher.h"
#include "game/framework/sound_manager.h"

ENGINE_COMPONENT(Level);

namespace {
constexpr float kTutorialHintDelay = 0.5f;
constexpr float kTutorialDelay = 0.25f;
constexpr float kSecondAnimationDelay = 0.5f;
constexpr float kBlinkTime = 0.6f;

// A stage of the active set is still locked (a missing stage counts as no first play).
bool StillLocked(int index) {
  DataManager* data = DataManager::Instance();
  StagesAsset* set = data->StagesAsset();
  if (!set) return false;
  auto stage = set->StageStatus(index);
  return stage && !stage->isUnlocked;
}
}  // namespace

void Level::OnEnable() {
  EventDispatcher* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::FinishLevel, this, &Level::FinishLevelHandler);
  bus->RegisterListener(EventID::ShowHint, this, &Level::ShowHintHandler);
  Prepare();
}

void Level::OnDisable() {
  if (EventDispatcher* bus = EventDispatcher::Existing()) {
    bus->RemoveListener(EventID::FinishLevel, this, &Level::FinishLevelHandler);
    bus->RemoveListener(EventID::ShowHint, this, &Level::ShowHintHandler);
  }
}

void Level::Start() { PlayAnimation("1"); }

void Level::Prepare() {
  // Made transparent, not deactivated: GameCoreManager still measures strokes against this
  // picture's bounds.
  if (engine::SpriteRenderer* answer = drawObject.get()) answer->SetColor({0, 0, 0, 0});

  hints.clear();
  if (engine::GameObject* group = hintGroup.get()) {
    for (engine::SpriteRenderer* mark : group->GetComponentsInChildren<engine::SpriteRenderer>()) hints.emplace_back(mark);
  }
  if (hints.empty()) {
    engine::Debug::LogWarning("[Level] " + gameObject()->name() + " has no hint marks");
  } else {
    // The first mark's colour stands for all marks. It must be read before the loop below hides
    // them.
    originColor = hints.front()->color();
  }
  hideColor = originColor;
  hideColor.a = 0;
  for (auto& mark : hints) mark->SetColor(hideColor);

  const auto& stage = DataManager::Instance()->CurrentStage();
  const int levelNumber = stage ? stage->level : 0;
  // The tutorial depends on a lock as well as the level number, so it no longer appears once that
  // stage is unlocked. Without a current stage the number is 0 and neither tutorial runs.
  if (levelNumber == 1 && StillLocked(1)) {
    PositionsData data;
    for (auto& mark : hints) {
      const engine::Vector3 p = mark->transform()->position();
      data.positions.push_back({p.x, p.y});
    }
    // The positions are captured by value, since the call runs after Prepare has returned.
    engine::Tween::DelayedCall(kTutorialHintDelay, [data] { EventDispatcher::Instance()->PostEvent(EventID::ShowHint, data); })
        .SetLink(this);
  } else if (levelNumber == 2 && StillLocked(2)) {
    engine::Tween::DelayedCall(kTutorialDelay, [] { EventDispatcher::Instance()->PostEvent(EventID::ShowTutorial, 2); })
        .SetLink(this);
  }
  EventDispatcher::Instance()->PostEvent(EventID::LevelContent, content);
}

void Level::PlayAnimation(const char* name) {
  // Track 0 with looping on: the new animation replaces the running one and repeats until the next
  // call.
  if (engine::SkeletonAnimation* figure = skeletonAnimation.get()) figure->animationState().SetAnimation(0, name, true);
}

void Level::FinishLevelHandler(const EventPayload&) {
  PlayAnimation("2");
  for (auto& handle : hints) {
    if (engine::SpriteRenderer* mark = handle.get()) {
      // The blink loops endlessly and would write its own colour over the hidden one, so it is
      // stopped first.
      engine::Tween::Kill(mark);
      mark->SetColor(hideColor);
    }
  }
  SoundManager::Play("Achieved");
  // The callback uses this after a delay and so relies on the link to the component.
  engine::Tween::DelayedCall(kSecondAnimationDelay, [this] {
    PlayAnimation("3");
    SoundManager::Play("Victory");
  }).SetLink(this);
}

// Blinks the marks one after another by delaying each by its share of a second: four marks start
// at 0, 0.25, 0.5 and 0.75 s. The casts matter, as an integer division would make every delay 0.
// The loop has no end of its own; FinishLevelHandler stops it.
void Level::ShowHintHandler(const EventPayload&) {
  const size_t count = hints.size();
  for (size_t i = 0; i < count; ++i) {
    engine::SpriteRenderer* mark = hints[i].get();
    if (!mark) continue;
    mark->SetColor(originColor);
    engine::Tween::To(
        mark, [](engine::SpriteRenderer& r) { return r.color(); }, [](engine::SpriteRenderer& r, engine::Color c) { r.SetColor(c); },
        hideColor, kBlinkTime)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetDelay(static_cast<float>(i) / static_cast<float>(count));
  }
}

void Level::OnChildTriggerEnter(engine::Collider2D*) {
  lineEnterWall = true;
  engine::Debug::Log("OnChildTriggerEnter");
}

void Level::OnChildTriggerExit(engine::Collider2D*) {
  lineEnterWall = false;
  engine::Debug::Log("OnChildTriggerExit");
}

void Level::VisitFields(engine::FieldVisitor& v) {
  v("drawObject", drawObject);
  v("skeletonAnimation", skeletonAnimation);
  v("hintGroup", hintGroup);
  v("content", content);
  v("lineEnterWall", lineEnterWall);
  v("hints", hints);
  v("originColor", originColor);
  v("hideColor", hideColor);
}
