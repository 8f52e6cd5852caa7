#pragma once
// Judges each finished stroke and runs the win: the next level unlocked and selected, the first
// clear reported, the game saved, a haptic pulse, the win effect and FinishLevel. It also counts
// failed strokes and reports session start and end when the app gains or loses focus.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/render2d/line_renderer.h"
#include "game/core/level.h"
#include "game/core/stage_data.h"
#include "game/framework/event_payload.h"

class GameCoreManager : public engine::Component {
 public:
  static constexpr float kMinSide = 0.15f;

  engine::Handle<Level> currentLevel;
  std::shared_ptr<StageData> currentLevelData;
  bool useHint = false;
  // Real seconds since start-up when the current level began.
  double startTime = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationFocus(bool focus) override;

  void InitLevelHandler(const EventPayload& param);
  void InitLevelInfoHandler(const EventPayload& param);
  void OnCheckLevelPassHandler(const EventPayload& param);
  void ShowHintHandler(const EventPayload& param);

  // The stroke's bounding box (each side at least kMinSide) over the answer picture's area lies
  // strictly between the stage's bounds.
  bool PassSize(const engine::LineRenderer* line);
  void WinHandle();

  void VisitFields(engine::FieldVisitor& v) override;
};
