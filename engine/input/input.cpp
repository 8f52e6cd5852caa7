/*
 * Turns fed input events into a per-frame snapshot of mouse, touches, keys and text. The Feed
 * methods only queue events; once per frame, in EarlyUpdate, InputStep clears the one-frame flags
 * and applies the queue in order, and the query methods read the result. An event that would hide
 * an earlier change of the same button, key or finger stays queued for the next frame, so quick
 * taps are still seen. The shared state has no lock, so feeding and querying belong on one thread.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"

namespace engine {
namespace {

enum class Kind { MouseMove, MouseButton, MouseWheel, TouchDown, TouchMove, TouchUp, TouchCancel, Key, Text };

struct PendingEvent {
  Kind kind;
  int code = 0;  // button, finger or key
  bool down = false;
  Vector2 position;
  std::string text;
};

struct ButtonState {
  // held lasts from press to release, while down and up are true just for the frame of the change.
  bool held = false, down = false, up = false;
};

struct State {
  std::deque<PendingEvent> queue;
  Vector2 mouse;
  Vector2 scroll;
  std::array<ButtonState, 3> buttons;
  std::map<int, ButtonState> keys;
  std::vector<Touch> touches;
  std::string text;
  bool simulateMouse = true;
  // The finger that currently drives the mouse, or -1 for none.
  int primaryFinger = -1;
  bool registered = false;
};

State& S() {
  static State s;
  return s;
}

void Push(PendingEvent e) {
  // Makes sure the frame hook exists even if input is fed before anything queries it.
  Input::EnsureRegistered();
  S().queue.push_back(std::move(e));
}

Touch* ActiveTouch(int fingerId) {
  for (auto& t : S().touches) {
    // Ended touches stay listed until the next frame, so a match on the finger id alone could
    // return a finished one.
    if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
  }
  return nullptr;
}

bool EndedThisFrame(int fingerId) {
  for (auto& t : S().touches) {
    if (t.fingerId == fingerId && (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled)) return true;
  }
  return false;
}

// Each Apply returns false when the event must wait for the next frame.
bool ApplyButton(ButtonState& b, bool down) {
  // A press and release fed together take two frames: the press sets down, the release finds down
  // set and waits, and after BeginFrame clears it the release sets up. Repeated presses of a held
  // button are consumed without effect.
  if (down) {
    if (b.held) return true;
    if (b.up) return false;
    b.held = b.down = true;
  } else {
    if (!b.held) return true;
    if (b.down) return false;
    b.held = false;
    b.up = true;
  }
  return true;
}

bool Apply(const PendingEvent& e) {
  State& s = S();
  switch (e.kind) {
    case Kind::MouseMove:
      s.mouse = e.position;
      return true;
    case Kind::MouseButton: {
      if (e.code < 0 || e.code >= static_cast<int>(s.buttons.size())) return true;
      ButtonState& b = s.buttons[static_cast<size_t>(e.code)];
      // The same waiting test as in ApplyButton, made earlier so that a delayed click does not
      // move the mouse yet.
      if ((e.down && !b.held && b.up) || (!e.down && b.held && b.down)) return false;
      s.mouse = e.position;
      ApplyButton(b, e.down);
      return true;
    }
    case Kind::MouseWheel:
      s.scroll += e.position;
      return true;
    case Kind::TouchDown: {
      // A second down for a finger already touching counts as a move, which keeps one active touch
      // per finger.
      if (Touch* t = ActiveTouch(e.code)) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
        return true;
      }
      // Waits so that one frame does not list both an ended and a new touch with the same finger
      // id.
      if (EndedThisFrame(e.code)) return false;
      bool drivesMouse = s.simulateMouse && s.primaryFinger < 0;
      // Tested before the touch is added; otherwise the retry on the next frame would find it
      // already there.
      if (drivesMouse && s.buttons[0].up) return false;
      s.touches.push_back(Touch{e.code, e.position, {}, TouchPhase::Began, 1});
      if (drivesMouse) {
        s.primaryFinger = e.code;
        s.mouse = e.position;
        ApplyButton(s.buttons[0], true);
      }
      return true;
    }
    case Kind::TouchMove: {
      Touch* t = ActiveTouch(e.code);
      if (!t) return true;
      if (e.position == t->position) return true;
      // Moves within a frame add up: from (0, 0) to (3, 0) to (5, 0) gives a delta of (5, 0).
      t->deltaPosition += e.position - t->position;
      t->position = e.position;
      // A touch that began this frame keeps Began, so its start is not missed.
      if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
      if (e.code == s.primaryFinger) s.mouse = e.position;
      return true;
    }
    case Kind::TouchUp:
    case Kind::TouchCancel: {
      Touch* t = ActiveTouch(e.code);
      if (!t) return true;
      // The touch must be seen as Began for one frame before it can end.
      if (t->phase == TouchPhase::Began) return false;
      // A cancel carries no position, so the last known one is kept.
      if (e.kind == Kind::TouchUp) {
        t->deltaPosition += e.position - t->position;
        t->position = e.position;
      }
      t->phase = e.kind == Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled;
      if (e.code == s.primaryFinger) {
        // Other fingers already down do not take over the mouse; the next new touch does.
        s.primaryFinger = -1;
        s.mouse = t->position;
        if (s.buttons[0].down) return true;  // cannot happen: the touch began on an earlier frame
        ApplyButton(s.buttons[0], false);
      }
      return true;
    }
    case Kind::Key: {
      ButtonState& k = s.keys[e.code];
      return ApplyButton(k, e.down);
    }
    case Kind::Text:
      s.text += e.text;
      return true;
  }
  return true;
}

void BeginFrame() {
  State& s = S();
  for (auto& b : s.buttons) b.down = b.up = false;
  for (auto it = s.keys.begin(); it != s.keys.end();) {
    it->second.down = it->second.up = false;
    // Dropping released keys keeps the map to those held or changed this frame; erase returns the
    // next valid iterator.
    it = it->second.held ? std::next(it) : s.keys.erase(it);
  }
  std::erase_if(s.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
  for (auto& t : s.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }
  s.text.clear();
  s.scroll = {};
}

void InputStep() {
  // The old flags must go before new events set theirs, and the script runs before the queue is
  // drained so that what it queues counts in this frame.
  BeginFrame();
  InputScript::FeedNextFrame();
  State& s = S();
  while (!s.queue.empty()) {
    // Stopping at the first waiting event keeps the order: for key down, key up, text, the first
    // frame gets the down and the second gets the up and the text.
    if (!Apply(s.queue.front())) break;
    s.queue.pop_front();
  }
}

const ButtonState* Button(int button) {
  if (button < 0 || button >= static_cast<int>(S().buttons.size())) return nullptr;
  return &S().buttons[static_cast<size_t>(button)];
}

const ButtonState* Key(KeyCode key) {
  // Uses find because operator[] would add an entry for every key asked about.
  auto it = S().keys.find(static_cast<int>(key));
  return it == S().keys.end() ? nullptr : &it->second;
}

}  // namespace

void Input::EnsureRegistered() {
  State& s = S();
  if (s.registered) return;
  s.registered = true;
  Engine::AddFrameHook(FramePhase::EarlyUpdate, InputStep);
  Engine::AddResetHook(Input::Reset);
}

bool Input::GetMouseButtonDown(int button) {
  EnsureRegistered();
  const ButtonState* b = Button(button);
  return b && b->down;
}
bool Input::GetMouseButton(int button) {
  EnsureRegistered();
  const ButtonState* b = Button(button);
  return b && b->held;
}
bool Input::GetMouseButtonUp(int button) {
  EnsureRegistered();
  const ButtonState* b = Button(button);
  return b && b->up;
}
Vector3 Input::mousePosition() {
  EnsureRegistered();
  return {S().mouse.x, S().mouse.y, 0};
}

Vector2 Input::mouseScrollDelta() {
  EnsureRegistered();
  return S().scroll;
}

int Input::touchCount() {
  EnsureRegistered();
  return static_cast<int>(S().touches.size());
}
Touch Input::GetTouch(int index) {
  EnsureRegistered();
  if (index < 0 || index >= touchCount()) {
    Debug::LogError("[Input] touch index out of range: " + std::to_string(index));
    return Touch{};
  }
  return S().touches[static_cast<size_t>(index)];
}
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
// Turning this off during a touch does not cut it short: moves and the release check
// primaryFinger, so the simulated button is still let go.
void Input::SetSimulateMouseWithTouches(bool on) { S().simulateMouse = on; }

bool Input::GetKeyDown(KeyCode key) {
  EnsureRegistered();
  const ButtonState* k = Key(key);
  return k && k->down;
}
bool Input::GetKey(KeyCode key) {
  EnsureRegistered();
  const ButtonState* k = Key(key);
  return k && k->held;
}
bool Input::GetKeyUp(KeyCode key) {
  EnsureRegistered();
  const ButtonState* k = Key(key);
  return k && k->up;
}
bool Input::anyKey() {
  EnsureRegistered();
  // Mouse buttons count as keys here, including the left button held by a simulating touch.
  for (auto& [code, k] : S().keys) {
    if (k.held) return true;
  }
  return std::any_of(S().buttons.begin(), S().buttons.end(), [](const ButtonState& b) { return b.held; });
}
bool Input::anyKeyDown() {
  EnsureRegistered();
  for (auto& [code, k] : S().keys) {
    if (k.down) return true;
  }
  return std::any_of(S().buttons.begin(), S().buttons.end(), [](const ButtonState& b) { return b.down; });
}
const std::string& Input::inputString() {
  EnsureRegistered();
  return S().text;
}

void Input::FeedMouseMove(Vector2 position) { Push({Kind::MouseMove, 0, false, position, {}}); }
void Input::FeedMouseButton(int button, bool down, Vector2 position) { Push({Kind::MouseButton, button, down, position, {}}); }
// The wheel delta travels in the event's position field, and Apply adds it to the scroll.
void Input::FeedMouseWheel(Vector2 delta) { Push({Kind::MouseWheel, 0, false, delta, {}}); }
void Input::FeedTouchDown(int fingerId, Vector2 position) { Push({Kind::TouchDown, fingerId, true, position, {}}); }
void Input::FeedTouchMove(int fingerId, Vector2 position) { Push({Kind::TouchMove, fingerId, false, position, {}}); }
void Input::FeedTouchUp(int fingerId, Vector2 position) { Push({Kind::TouchUp, fingerId, false, position, {}}); }
void Input::FeedTouchCancel(int fingerId) { Push({Kind::TouchCancel, fingerId, false, {}, {}}); }
void Input::FeedKey(KeyCode key, bool down) { Push({Kind::Key, static_cast<int>(key), down, {}, {}}); }
void Input::FeedText(const std::string& utf8) {
  if (!utf8.empty()) Push({Kind::Text, 0, false, {}, utf8});
}

size_t Input::pendingEvents() { return S().queue.size(); }

void Input::Reset() {
  State& s = S();
  // Kept across the reset because the hooks stay in place; losing it would add them a second time.
  bool registered = s.registered;
  s = State{};
  s.registered = registered;
  InputScript::Clear();
}

}  // namespace engine
