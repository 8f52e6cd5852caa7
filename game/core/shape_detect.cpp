/*
 * Turns pointer input into a drawn stroke and hands it over for judgement. In Update a press
 * starts a line, holding adds points, moves the pencil and probes the colliders under the pointer,
 * and a release posts OnCheckLevelPass with the line and the probe results. These steps share
 * virtualKeyPosition, in screen pixels, so it is refreshed before them. Events for the level list
 * and for the start and finish of a level switch drawing off and on.
 */
#include "game/core/shape_detect.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render2d/camera.h"
#include "engine/ui/event_system.h"
#include "game/core/check_data.h"
#include "game/framework/event_dispatcher.h"

ENGINE_COMPONENT(ShapeDetect);

namespace {
const engine::Vector3 kPencilOffset{0.35f, 0.5f, 0};
}  // namespace

void ShapeDetect::OnEnable() {
  EventDispatcher* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::ShowListLevel, this, &ShapeDetect::ShowListLevelHandle);
  bus->RegisterListener(EventID::HideListLevel, this, &ShapeDetect::HideListLevelHandle);
  bus->RegisterListener(EventID::FinishLevel, this, &ShapeDetect::FinishLevelHandle);
  bus->RegisterListener(EventID::InitLevel, this, &ShapeDetect::InitLevelHandle);
}

void ShapeDetect::OnDisable() {
  if (EventDispatcher* bus = EventDispatcher::Existing()) {
    bus->RemoveListener(EventID::ShowListLevel, this, &ShapeDetect::ShowListLevelHandle);
    bus->RemoveListener(EventID::HideListLevel, this, &ShapeDetect::HideListLevelHandle);
    bus->RemoveListener(EventID::FinishLevel, this, &ShapeDetect::FinishLevelHandle);
    bus->RemoveListener(EventID::InitLevel, this, &ShapeDetect::InitLevelHandle);
  }
}

void ShapeDetect::ShowListLevelHandle(const EventPayload&) {
  // CreateLine serves here to discard the stroke on screen along with its probe results.
  CreateLine();
  canDraw = false;
}

void ShapeDetect::HideListLevelHandle(const EventPayload&) { canDraw = true; }

void ShapeDetect::FinishLevelHandle(const EventPayload&) { isFinishGame = true; }

void ShapeDetect::InitLevelHandle(const EventPayload&) { isFinishGame = false; }

void ShapeDetect::Start() {
  platform = engine::Application::platform();
  drawArea = engine::Rect(0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
}

void ShapeDetect::Update() {
  if (!canDraw || isFinishGame) return;

  const bool touchPlatform = platform == engine::RuntimePlatform::Android || platform == engine::RuntimePlatform::IPhonePlayer;
  if (touchPlatform) {
    // Without a touch the last position stays, so the frame of the release still has a valid
    // point.
    if (engine::Input::touchCount() > 0) {
      const engine::Vector2 p = engine::Input::GetTouch(0).position;
      virtualKeyPosition = {p.x, p.y, 0};
    }
  } else if (engine::Input::GetMouseButton(0)) {
    const engine::Vector3 p = engine::Input::mousePosition();
    virtualKeyPosition = {p.x, p.y, 0};
  }

  if (!drawArea.Contains({virtualKeyPosition.x, virtualKeyPosition.y})) return;

  // A press that begins on the UI is ignored until the button is up, even if the pointer slides
  // off the UI meanwhile. The frame that clears the flag returns too, so that release judges
  // nothing. Touch devices also go through mouse button 0 here, which counts on the input layer
  // mapping the touch to it.
  if (engine::Input::GetMouseButtonDown(0)) {
    pressOnUI_ = !engine::EventSystem::RaycastAll({virtualKeyPosition.x, virtualKeyPosition.y}).empty();
  }
  if (pressOnUI_) {
    if (!engine::Input::GetMouseButton(0)) pressOnUI_ = false;
    return;
  }

  if (engine::Input::GetMouseButtonDown(0)) {
    CreateLine();
    isDrawing = true;
    // Placed directly at the start of the stroke; otherwise the pencil would glide in from where
    // the last one ended.
    if (engine::GameObject* pen = pencil.get()) pen->transform()->SetPosition(PointerWorld(DefaultZ) + kPencilOffset);
  }
  if (engine::Input::GetMouseButton(0)) {
    UpdateLine();
    if (engine::GameObject* pen = pencil.get()) {
      const engine::Vector3 target = PointerWorld(DefaultZ) + kPencilOffset;
      const engine::Vector3 from = pen->transform()->position();
      // With a count of 4, successive held frames give t = 0, 0.25, 0.5, 0.75 and 1, then start
      // again at 0. A count of zero or less puts the pencil on the pointer at once.
      const float t = interpolationFramesCount > 0
                          ? std::clamp(static_cast<float>(elapsedFrames) / static_cast<float>(interpolationFramesCount), 0.0f, 1.0f)
                          : 1.0f;
      pen->transform()->SetPosition(from + (target - from) * t);
    }
    // The divisor is at least 1, so a zero or negative count cannot cause a modulo by zero.
    elapsedFrames = (elapsedFrames + 1) % (std::max(interpolationFramesCount, 0) + 1);
    SetPencilActive(true);
    CheckTouch();
  }
  // Only a release that follows a press accepted above is judged.
  if (engine::Input::GetMouseButtonUp(0) && isDrawing) {
    DetectShape();
    isDrawing = false;
  }
}

// The depth is handed to the camera as the z of the screen point. Without a main camera the raw
// pixel position is returned with z = 0.
engine::Vector3 ShapeDetect::PointerWorld(float depth) const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {virtualKeyPosition.x, virtualKeyPosition.y, 0};
  return camera->ScreenToWorldPoint({virtualKeyPosition.x, virtualKeyPosition.y, depth});
}

void ShapeDetect::SetPencilActive(bool active) {
  // Held frames call this repeatedly, so the object is touched only when its state differs.
  if (engine::GameObject* pen = pencil.get(); pen && pen->activeSelf() != active) pen->SetActive(active);
}

void ShapeDetect::CreateLine() {
  if (engine::GameObject* old = currentLine.get()) engine::Object::Destroy(old);
  currentLine = nullptr;
  lineRenderer = nullptr;
  // A new stroke never inherits the probe results of one abandoned without a judgement.
  touchHint = false;
  touchWall = false;
  if (engine::GameObject* source = lineTemplate.get()) {
    engine::GameObject* line = engine::Object::Instantiate(source);
    // Stroke points are set as world positions; a line object at the origin and without rotation
    // adds no offset or turn to them.
    line->transform()->SetPosition({0, 0, 0});
    line->transform()->SetLocalEulerAngles({0, 0, 0});
    if (!line->activeSelf()) line->SetActive(true);
    currentLine = line;
    lineRenderer = line->GetComponent<engine::LineRenderer>();
  }
  fingerPositions.clear();
  fingerPositions.push_back({virtualKeyPosition.x, virtualKeyPosition.y});
  fingerPositions.push_back({virtualKeyPosition.x, virtualKeyPosition.y});
  SetPencilActive(false);
  if (engine::LineRenderer* line = lineRenderer.get()) {
    const engine::Vector3 p = PointerWorld(DefaultZ);
    if (line->positionCount() < 2) line->SetPositionCount(2);
    // Both starting points coincide, so a plain tap has a box of zero size, which PassSize widens
    // to its minimum side.
    line->SetPosition(0, p);
    line->SetPosition(1, p);
  }
}

// Adds one point per held frame, even when the pointer rests. The count has to grow before the new
// last index can be set.
void ShapeDetect::UpdateLine() {
  fingerPositions.push_back({virtualKeyPosition.x, virtualKeyPosition.y});
  engine::LineRenderer* line = lineRenderer.get();
  if (!line) return;
  const int count = line->positionCount() + 1;
  line->SetPositionCount(count);
  line->SetPosition(count - 1, PointerWorld(DefaultZ));
}

// A ray of length 0 tests just the point under the pointer. The flags are only ever raised here,
// so one contact with a wall marks the whole stroke, even after the pointer has left it.
void ShapeDetect::CheckTouch() {
  const engine::Vector3 p = PointerWorld(0);
  const engine::RaycastHit2D hit = engine::Physics2D::Raycast({p.x, p.y}, {0, 1}, 0);
  if (!hit) return;
  engine::GameObject* area = hit.collider->gameObject();
  if (area->CompareTag("Wall")) {
    touchWall = true;
  } else if (area->CompareTag("Hint")) {
    touchHint = true;
  }
}

void ShapeDetect::DetectShape() {
  if (!currentLine) return;
  // Posted before the line is destroyed, because the judge measures the stroke through this
  // renderer. The flags are passed along first and reset afterwards for the next stroke.
  EventDispatcher::Instance()->PostEvent(EventID::OnCheckLevelPass, CheckData{lineRenderer, touchHint, touchWall});
  touchHint = false;
  touchWall = false;
  if (engine::GameObject* line = currentLine.get()) engine::Object::Destroy(line);
  currentLine = nullptr;
  fingerPositions.clear();
  SetPencilActive(false);
}

void ShapeDetect::VisitFields(engine::FieldVisitor& v) {
  v("lineTemplate", lineTemplate);
  v("pencil", pencil);
  v("currentLine", currentLine);
  v("virtualKeyPosition", virtualKeyPosition);
  v("fingerPositions", fingerPositions);
  v("platform", platform);
  v("lineRenderer", lineRenderer);
  v("drawArea", drawArea);
  v("DefaultZ", DefaultZ);
  v("isDrawing", isDrawing);
  v("canDraw", canDraw);
  v("isFinishGame", isFinishGame);
  v("interpolationFramesCount", interpolationFramesCount);
  v("elapsedFrames", elapsedFrames);
  v("touchHint", touchHint);
  v("touchWall", touchWall);
}
