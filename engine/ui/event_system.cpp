/*
 * Turns each frame's touches or mouse state into events on UI components. Update hands every
 * pointer to ProcessPointer, which keeps that pointer's state between frames and runs Press, Move
 * and Release in this order. These hit-test with RaycastAll and deliver through Execute, which
 * climbs from the object hit to the one that handles the event. Enabled systems share one list,
 * and just the one that current() returns does work in Update.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_order.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_COMPONENT(EventSystem);

namespace detail {
// Shared by GetEventHandler and Execute, so both agree on which components count when a handler is
// looked up and when it is called.
bool ComponentHandles(Component* c) { return c && !c->isDestroying() && c->isActiveAndEnabled(); }
}  // namespace detail

namespace {

// Kept in order of enabling, the latest at the back.
std::vector<Handle<EventSystem>>& Systems() {
  static std::vector<Handle<EventSystem>> list;
  return list;
}

// Calls fn on every enabled component of the handler object for `go` that implements I;
// returns that object.
template <class I>
GameObject* Execute(GameObject* go, const std::function<void(I&)>& fn) {
  GameObject* handler = EventSystem::GetEventHandler<I>(go);
  if (!handler) return nullptr;
  // The targets are gathered as handles before the first call, because a handler may add or
  // destroy components while the list is being walked.
  std::vector<Handle<Component>> targets;
  for (auto& c : handler->components()) {
    if (detail::ComponentHandles(c.get()) && dynamic_cast<I*>(c.get())) targets.emplace_back(c.get());
  }
  for (auto& h : targets) {
    Component* c = h.get();
    if (!c) continue;
    try {
      fn(*dynamic_cast<I*>(c));
    } catch (const std::exception& e) {
      // A handler that throws does not keep the remaining targets from getting the event.
      Debug::LogError("[UI] " + c->name() + ": an event handler failed: " + e.what());
    }
  }
  return handler;
}

struct Layer {
  // Hits are stored in walking order, lowest first; RaycastAll reads them backwards.
  CanvasRank rank;
  std::vector<Graphic*> hits;
};

// Collects the hits below t, a parent before its children. The layer is passed as an index because
// push_back may move the layers in memory, and clipped is passed by value so that a mask affects
// its own subtree and not its siblings.
void Walk(Transform* t, Vector2 world, size_t layer, bool clipped, const Canvas* root, std::vector<Layer>& layers) {
  GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  for (Canvas* c : go->GetComponents<Canvas>()) {
    // The root already got its layer from RaycastAll. A nested canvas that overrides the sorting
    // opens a new one, which also takes the graphics further down.
    if (c != root && c->enabled() && c->overrideSorting()) {
      layers.push_back({RankOf(*c), {}});
      layer = layers.size() - 1;
    }
  }
  for (Graphic* g : go->GetComponents<Graphic>()) {
    if (clipped || !g->enabled() || !g->raycastTarget()) continue;
    if (!g->Raycast(world) || !CanvasGroup::AllowsRaycasts(t)) continue;
    layers[layer].hits.push_back(g);
  }
  // Tested after the object's own graphics, so a mask clips its descendants but not a graphic on
  // the same object.
  if (auto* mask = go->GetComponent<RectMask2D>(); mask && mask->enabled()) {
    auto* rt = dynamic_cast<RectTransform*>(t);
    if (rt && !rt->ContainsWorldPoint(world)) clipped = true;
  }
  for (Transform* child : t->children()) Walk(child, world, layer, clipped, root, layers);
}

}  // namespace

// Searching from the back picks the system enabled last. With A enabled before B, B is current,
// and A takes over once B is disabled.
EventSystem* EventSystem::current() {
  auto& list = Systems();
  std::erase_if(list, [](const Handle<EventSystem>& h) { return !h; });
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if ((*it)->isActiveAndEnabled()) return it->get();
  }
  return nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) {
  std::vector<Layer> layers;
  for (Canvas* canvas : Canvas::allCanvases()) {
    // Nested canvases are reached by Walk from their root, so starting from them too would list
    // their graphics twice.
    if (!canvas->isRootCanvas()) continue;
    layers.push_back({RankOf(*canvas), {}});
    Walk(canvas->transform(), canvas->ScreenToWorldPoint(screen), layers.size() - 1, false, canvas, layers);
  }
  // Ascending rank puts the top layer last, and both loops then run backwards. A layer with the
  // hits panel, button yields button first.
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.rank < b.rank; });
  std::vector<RaycastResult> out;
  for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
    for (auto g = layer->hits.rbegin(); g != layer->hits.rend(); ++g) out.push_back({*g, (*g)->gameObject()});
  }
  return out;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
  GameObject* previous = selected_.get();
  if (previous == go) return;
  // Set before the handlers run, so they already see the new selection, and selecting the same
  // object again from inside one returns early.
  selected_ = go;
  if (previous) Execute<IDeselectHandler>(previous, [](IDeselectHandler& h) { h.OnDeselect(); });
  // OnDeselect may have selected something else; then go is no longer told that it is selected.
  if (go && selected_.get() == go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::Awake() {}

void EventSystem::OnEnable() {
  Handle<EventSystem> self(this);
  auto& list = Systems();
  // Removing the old entry first keeps one entry per system and moves a re-enabled one to the
  // back.
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
  list.push_back(self);
}

void EventSystem::OnDisable() {
  Handle<EventSystem> self(this);
  auto& list = Systems();
  list.erase(std::remove(list.begin(), list.end(), self), list.end());
  pointers_.clear();
}

void EventSystem::Update() {
  if (current() != this) return;
  int touches = Input::touchCount();
  if (touches > 0) {
    for (int i = 0; i < touches; ++i) {
      Touch t = Input::GetTouch(i);
      bool released = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
      ProcessPointer(t.fingerId, t.position, t.phase == TouchPhase::Began, released);
    }
    // Lifted fingers are dropped so that a reused finger id starts with fresh state. The mouse
    // entry, -1, stays and keeps its last position for the next delta.
    std::erase_if(pointers_, [](const auto& entry) { return entry.first != -1 && !entry.second.pressed; });
    return;
  }
  Vector3 mouse = Input::mousePosition();
  ProcessPointer(-1, {mouse.x, mouse.y}, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
  const Vector2 wheel = Input::mouseScrollDelta();
  if (wheel.sqrMagnitude() > 0) {
    PointerEventData& d = pointers_[-1].data;
    auto hits = RaycastAll({mouse.x, mouse.y});
    GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
    d.scrollDelta = wheel;
    Execute<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(d); });
    // Cleared so that later events of the mouse pointer do not carry this frame's wheel movement.
    d.scrollDelta = {};
  }
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, bool pressed, bool released) {
  PointerState& state = pointers_[pointerId];
  PointerEventData& d = state.data;
  d.pointerId = pointerId;
  d.delta = position - d.position;
  d.position = position;
  // A press and a release in the same frame still give the full sequence. A second press while
  // held, or a release without a press, does nothing.
  if (pressed && !state.pressed) Press(state);
  if (state.pressed) Move(state);
  if (released && state.pressed) Release(state);
}

void EventSystem::Press(PointerState& state) {
  PointerEventData& d = state.data;
  auto hits = RaycastAll(d.position);
  GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
  d.pointerCurrentRaycast = over;
  // Pressing anywhere but on the selected object ends the selection, before the press itself is
  // delivered.
  if (GetEventHandler<ISelectHandler>(over) != selected_.get()) SetSelectedGameObject(nullptr);
  state.pressed = true;
  d.pressPosition = d.position;
  // The delta was measured from the pointer's last known position, which says nothing about this
  // press, and Move runs right after.
  d.delta = {};
  d.dragging = false;
  d.eligibleForClick = true;
  GameObject* press = Execute<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
  // An object that handles clicks but not presses is still remembered, or Release would have
  // nothing to click.
  if (!press) press = GetEventHandler<IPointerClickHandler>(over);
  d.pointerPress = press;
  d.pointerDrag = GetEventHandler<IDragHandler>(over);
}

void EventSystem::Move(PointerState& state) {
  PointerEventData& d = state.data;
  GameObject* drag = d.pointerDrag.get();
  if (!drag) return;
  if (!d.dragging) {
    float threshold = static_cast<float>(pixelDragThreshold_);
    // Squares are compared to avoid a root. With a threshold of 10, a move of (6, 8) gives 100 and
    // starts the drag, while (6, 7) gives 85 and does not.
    if ((d.position - d.pressPosition).sqrMagnitude() < threshold * threshold) return;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    d.dragging = true;
    // When a button inside a list is pressed and then dragged, the list takes over: the button
    // gets its up event and loses the click. If one object handles both, its click stays possible.
    if (d.pointerPress.get() != drag) {
      if (GameObject* press = d.pointerPress.get()) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
      d.eligibleForClick = false;
      d.pointerPress = nullptr;
    }
  }
  if (d.delta.sqrMagnitude() > 0) {
    if (GameObject* target = d.pointerDrag.get()) Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(d); });
  }
}

void EventSystem::Release(PointerState& state) {
  PointerEventData& d = state.data;
  GameObject* press = d.pointerPress.get();
  if (press) Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
  auto hits = RaycastAll(d.position);
  GameObject* over = hits.empty() ? nullptr : hits.front().gameObject;
  d.pointerCurrentRaycast = over;
  // Both ends are compared by handler, not by graphic, so pressing a button's label and releasing
  // on its icon still clicks the button.
  if (press && d.eligibleForClick && press == GetEventHandler<IPointerClickHandler>(over)) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
  }
  if (d.dragging) {
    if (GameObject* drag = d.pointerDrag.get()) Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
  }
  state.pressed = false;
  d.pointerPress = nullptr;
  d.pointerDrag = nullptr;
  d.dragging = false;
  d.eligibleForClick = false;
}

void EventSystem::VisitFields(FieldVisitor& v) { v("pixelDragThreshold", pixelDragThreshold_); }

}  // namespace engine
