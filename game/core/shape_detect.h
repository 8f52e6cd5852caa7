#pragma once
// Stroke input: one press-drag-release of the finger (or the left mouse button) becomes one line
// with a pencil trailing the finger, probing each frame for the level's wall and hint areas; the
// release posts OnCheckLevelPass with the stroke for the judge.

#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/math.h"
#include "engine/render2d/line_renderer.h"
#include "game/framework/event_payload.h"

class ShapeDetect : public engine::Component {
 public:
  engine::Handle<engine::GameObject> lineTemplate;
  engine::Handle<engine::GameObject> pencil;
  engine::Handle<engine::GameObject> currentLine;
  engine::Vector3 virtualKeyPosition;
  std::vector<engine::Vector2> fingerPositions;
  engine::RuntimePlatform platform{};
  engine::Handle<engine::LineRenderer> lineRenderer;
  engine::Rect drawArea;
  float DefaultZ = 9;
  bool isDrawing = false;
  bool canDraw = true;
  bool isFinishGame = false;
  int interpolationFramesCount = 45;
  int elapsedFrames = 0;
  bool touchHint = false;
  bool touchWall = false;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  void ShowListLevelHandle(const EventPayload& param);
  void HideListLevelHandle(const EventPayload& param);
  void FinishLevelHandle(const EventPayload& param);
  void InitLevelHandle(const EventPayload& param);

  void CreateLine();
  void UpdateLine();
  void CheckTouch();
  void DetectShape();

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  // The world point of the pointer at DefaultZ in front of the main camera.
  engine::Vector3 PointerWorld(float depth) const;
  void SetPencilActive(bool active);
  // The pointer went down on a UI control or cover (a button, a popup, the intro): that press
  // draws nothing until it is released.
  bool pressOnUI_ = false;
};
