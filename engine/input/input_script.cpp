/*
 * Turns scripted pointer, key and text actions into a queue of frames, each holding the
 * Input::Feed* calls to make. The static methods append to one shared queue, and FeedNextFrame
 * plays one frame from its front per call. Pointer kind and position are read when an action is
 * scripted, not when it plays, so SetPointer affects only later calls.
 */
#include "engine/input/input_script.h"

#include <deque>
#include <functional>

#include "engine/input/input.h"

namespace engine {
namespace {

struct ScriptState {
  std::deque<std::vector<std::function<void()>>> frames;
  InputScript::Pointer pointer = InputScript::Pointer::Touch;
  Vector2 position;  // where the scripted pointer is, as far as the script knows
};

ScriptState& S() {
  static ScriptState s;
  return s;
}

// A null action still appends an empty frame, which is how Wait lets time pass.
void AddFrame(std::function<void()> action) {
  Input::EnsureRegistered();
  std::vector<std::function<void()>> frame;
  if (action) frame.push_back(std::move(action));
  S().frames.push_back(std::move(frame));
}

}  // namespace

void InputScript::SetPointer(Pointer kind) { S().pointer = kind; }

void InputScript::Press(Vector2 p) {
  S().position = p;
  if (S().pointer == Pointer::Touch) {
    AddFrame([p] { Input::FeedTouchDown(0, p); });
  } else {
    AddFrame([p] { Input::FeedMouseButton(0, true, p); });
  }
}

void InputScript::MoveTo(Vector2 p) {
  S().position = p;
  if (S().pointer == Pointer::Touch) {
    AddFrame([p] { Input::FeedTouchMove(0, p); });
  } else {
    AddFrame([p] { Input::FeedMouseMove(p); });
  }
}

void InputScript::Release() {
  // The last scripted Press or MoveTo point, even if its frame is still queued.
  Vector2 p = S().position;
  if (S().pointer == Pointer::Touch) {
    AddFrame([p] { Input::FeedTouchUp(0, p); });
  } else {
    AddFrame([p] { Input::FeedMouseButton(0, false, p); });
  }
}

void InputScript::KeyDown(KeyCode key) {
  AddFrame([key] { Input::FeedKey(key, true); });
}
void InputScript::KeyUp(KeyCode key) {
  AddFrame([key] { Input::FeedKey(key, false); });
}
void InputScript::Type(const std::string& utf8) {
  AddFrame([utf8] { Input::FeedText(utf8); });
}

void InputScript::MoveThrough(const std::vector<Vector2>& points) {
  for (Vector2 p : points) MoveTo(p);
}

void InputScript::Stroke(const std::vector<Vector2>& points) {
  // front() needs a point. A single point gives 2 frames, press and release.
  if (points.empty()) return;
  Press(points.front());
  MoveThrough(std::vector<Vector2>(points.begin() + 1, points.end()));
  Release();
}

void InputScript::Tap(Vector2 position) {
  Press(position);
  Release();
}

void InputScript::KeyPress(KeyCode key) {
  KeyDown(key);
  KeyUp(key);
}

void InputScript::Wait(int frames) {
  for (int i = 0; i < frames; ++i) AddFrame(nullptr);
}

int InputScript::pendingFrames() { return static_cast<int>(S().frames.size()); }

void InputScript::Clear() {
  S().frames.clear();
  S().position = {};
  S().pointer = Pointer::Touch;
}

void InputScript::FeedNextFrame() {
  auto& frames = S().frames;
  if (frames.empty()) return;
  // The frame leaves the queue before its actions run, so an action that appends to or clears the
  // script cannot disturb this loop.
  auto frame = std::move(frames.front());
  frames.pop_front();
  for (auto& action : frame) action();
}

}  // namespace engine
