#pragma once
// Routes the pointer to the UI. Every frame (in Update, after the input step) it hit-tests each
// touch, or the mouse when no finger is down, against the raycast targets of all canvases, and
// delivers press, release, click and drag events. The topmost target wins: the canvas drawn on top
// (engine/ui/canvas_order.h), then the graphic latest in hierarchy order (later siblings over
// earlier ones, children over their parent). A graphic is a target while it is enabled on an active object,
// has raycastTarget set, lies inside every RectMask2D above it and no canvas group above it has
// blocksRaycasts off. A click needs the press and the release on the same handler and no drag.
// It also keeps the selected object (an input field being edited, for instance).

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Graphic;

struct RaycastResult {
  Graphic* graphic = nullptr;
  GameObject* gameObject = nullptr;
};

class EventSystem : public Component {
 public:
  // The enabled event system created last, or nullptr.
  static EventSystem* current();

  int pixelDragThreshold() const { return pixelDragThreshold_; }
  void SetPixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels; }

  // Targets under a screen point, topmost first.
  static std::vector<RaycastResult> RaycastAll(Vector2 screen);

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* go);

  // The object that handles interface I for `go`: `go` or the nearest parent with an enabled
  // component implementing it; nullptr when none does.
  template <class I>
  static GameObject* GetEventHandler(GameObject* go);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
  };
  void ProcessPointer(int pointerId, Vector2 position, bool pressed, bool released);
  void Press(PointerState& state);
  void Move(PointerState& state);
  void Release(PointerState& state);

  int pixelDragThreshold_ = 10;
  Handle<GameObject> selected_;
  std::map<int, PointerState> pointers_;
};

namespace detail {
bool ComponentHandles(Component* c);
}

template <class I>
GameObject* EventSystem::GetEventHandler(GameObject* go) {
  for (GameObject* g = go; g;) {
    for (auto& c : g->components()) {
      if (detail::ComponentHandles(c.get()) && dynamic_cast<I*>(c.get())) return g;
    }
    Transform* parent = g->transform()->parent();
    g = parent ? parent->gameObject() : nullptr;
  }
  return nullptr;
}

}  // namespace engine
