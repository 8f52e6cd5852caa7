/*
 * Keeps root canvases sized, scaled and placed to match the screen or the camera view. Enabled
 * canvases sit in one shared list, and a frame hook runs Fit on them in EarlyUpdate; OnEnable and
 * the layout setters also run it at once. Fit leaves nested canvases alone, since they take their
 * scale from the topmost enabled canvas above them. The camera view is read from its source at
 * each fit of a camera canvas, not stored.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_COMPONENT(Canvas);

namespace {

struct CanvasState {
  std::vector<Handle<Canvas>> enabled;
  std::function<CanvasCameraView()> cameraSource;
  bool registered = false;
};

CanvasState& S() {
  static CanvasState s;
  return s;
}

// The flag stays set through an engine reset, which clears only the list and the camera source, so
// the hooks are added once.
void EnsureRegistered() {
  if (S().registered) return;
  S().registered = true;
  Engine::AddFrameHook(FramePhase::EarlyUpdate, [] { Canvas::ForceUpdateCanvases(); });
  Engine::AddResetHook([] {
    S().enabled.clear();
    S().cameraSource = nullptr;
  });
}

// The tolerance is relative above 1 and absolute below it: 0.0001 at 0.5, 0.192 at 1920. Fit uses
// it to skip writes that would change nothing but rounding.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(a)); }
bool Near(Vector3 a, Vector3 b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }
bool Near(Vector2 a, Vector2 b) { return Near(a.x, b.x) && Near(a.y, b.y); }

}  // namespace

void Canvas::SetRenderMode(RenderMode mode) {
  renderMode_ = mode;
  Fit();
}
void Canvas::SetReferenceResolution(Vector2 r) {
  referenceResolution_ = r;
  Fit();
}
void Canvas::SetMatchWidthOrHeight(float m) {
  matchWidthOrHeight_ = Mathf::Clamp01(m);
  Fit();
}
void Canvas::SetPlaneDistance(float d) {
  planeDistance_ = d;
  Fit();
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  if (root != this) return root->scaleFactor();
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (w <= 0 || h <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
  // Blending the logarithms makes doubling and halving weigh the same. With a 1080 x 1920
  // reference, a 2160 x 1920 screen gives logs 1 and 0; a match of 0.5 yields 2^0.5, about 1.41.
  float logWidth = std::log2(w / referenceResolution_.x);
  float logHeight = std::log2(h / referenceResolution_.y);
  return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, matchWidthOrHeight_));
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // The walk goes on to the top of the hierarchy, so the highest enabled canvas wins; with none
  // above, the canvas is its own root.
  for (Transform* t = transform()->parent(); t; t = t->parent()) {
    for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
      if (c->enabled()) root = c;
    }
  }
  return root;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Vector2 Canvas::ScreenToWorldPoint(Vector2 screen) const {
  const Canvas* root = rootCanvas();
  RectTransform* rt = root->rectTransform();
  if (!rt) return screen;
  float s = root->scaleFactor();
  Vector2 center{static_cast<float>(Screen::width()) / 2, static_cast<float>(Screen::height()) / 2};
  // Pixels from the screen centre become canvas units: at scale 2 on a 2160 x 3840 screen, the top
  // right corner gives (540, 960). Adding the rect's centre then makes the point local to the
  // root.
  Vector2 local = (screen - center) / s;
  Rect r = rt->rect();
  local += Vector2{r.x + r.width / 2, r.y + r.height / 2};
  return rt->TransformPoint(Vector3{local.x, local.y, 0});
}

void Canvas::Fit() {
  if (!gameObject() || !isRootCanvas()) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (w <= 0 || h <= 0) return;
  float s = scaleFactor();
  Vector2 size{w / s, h / s};
  Vector3 position{w / 2, h / 2, 0};
  float unit = s;
  if (renderMode_ == RenderMode::ScreenSpaceCamera) {
    // The canvas is centred on the camera in x and y. World units per canvas unit follow from the
    // visible height: size 5, scale 1 and 1920 pixels give 10 / 1920, so 1920 units fill 10 world
    // units.
    CanvasCameraView view = cameraView();
    position = view.position + Vector3{0, 0, planeDistance_};
    unit = 2 * view.orthographicSize * s / h;
  }
  // With both anchors on the same point, sizeDelta is the whole size, and the centred pivot lets
  // position stand for the canvas's middle.
  if (!Near(rt->anchorMin(), Vector2{})) rt->SetAnchorMin({});
  if (!Near(rt->anchorMax(), Vector2{})) rt->SetAnchorMax({});
  if (!Near(rt->pivot(), Vector2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
  if (!Near(rt->sizeDelta(), size)) rt->SetSizeDelta(size);
  // Dividing by the parent's scale cancels it, so the canvas ends up at `unit` in world terms; an
  // axis with zero parent scale is left undivided.
  Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
  Vector3 scale{parentScale.x != 0 ? unit / parentScale.x : unit, parentScale.y != 0 ? unit / parentScale.y : unit,
                parentScale.z != 0 ? unit / parentScale.z : unit};
  if (!Near(rt->localScale(), scale)) rt->SetLocalScale(scale);
  if (!Near(rt->position(), position)) rt->SetPosition(position);
}

void Canvas::ForceUpdateCanvases() {
  for (Canvas* c : allCanvases()) c->Fit();
}

std::vector<Canvas*> Canvas::allCanvases() {
  auto& list = S().enabled;
  // Handles of destroyed canvases are dropped first, so get() below can be used without a null
  // check.
  std::erase_if(list, [](const Handle<Canvas>& h) { return !h; });
  std::vector<Canvas*> out;
  for (auto& h : list) {
    Canvas* c = h.get();
    if (c->isActiveAndEnabled()) out.push_back(c);
  }
  return out;
}

void Canvas::SetCameraViewSource(std::function<CanvasCameraView()> source) {
  EnsureRegistered();
  S().cameraSource = std::move(source);
}

CanvasCameraView Canvas::cameraView() {
  if (!S().cameraSource) return {};
  // A source that throws a standard exception is logged and replaced by the default view, so the
  // frame's fitting goes on.
  try {
    return S().cameraSource();
  } catch (const std::exception& e) {
    Debug::LogError(std::string("[UI] the canvas camera could not be read: ") + e.what());
    return {};
  }
}

void Canvas::Awake() {
  EnsureRegistered();
  if (!rectTransform()) Debug::LogWarning("[UI] canvas \"" + name() + "\" has no RectTransform; it cannot be laid out");
}

void Canvas::OnEnable() {
  EnsureRegistered();
  Handle<Canvas> self(this);
  auto& list = S().enabled;
  // The search keeps a canvas from being listed, and so fitted, twice.
  if (std::find(list.begin(), list.end(), self) == list.end()) list.push_back(self);
  Fit();
}

void Canvas::OnDisable() {
  Handle<Canvas> self(this);
  auto& list = S().enabled;
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
}

void Canvas::VisitFields(FieldVisitor& v) {
  v("renderMode", renderMode_);
  v("sortingOrder", sortingOrder_);
  v("overrideSorting", overrideSorting_);
  v("referenceResolution", referenceResolution_);
  v("matchWidthOrHeight", matchWidthOrHeight_);
  v("planeDistance", planeDistance_);
}

}  // namespace engine
