#pragma once
// Touches, mouse and keys, read per frame. The state changes once a frame, in the early phase
// before Update: a button or key "went down" or "went up" during exactly one frame and "is held"
// from its down frame until the frame before its up frame.
//
// Events come in through the Feed* entry points (the desktop backend, InputScript) and are
// applied at the next frame's input step, in order. A press and its release that arrive between
// the same two frames are spread over two frames, so every press is seen by the game.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 deltaPosition;  // since the last frame
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  // Mouse buttons: 0 left, 1 right, 2 middle.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // (x, y, 0) in screen pixels, origin bottom-left.
  static Vector3 mousePosition();
  // Wheel movement this frame: y > 0 the wheel turned away from the user (scroll up), in notches.
  static Vector2 mouseScrollDelta();

  // Fingers on the screen this frame, in the order they went down; an ended finger is listed
  // on its last frame with phase Ended or Canceled.
  static int touchCount();
  static Touch GetTouch(int index);
  // The first finger also drives mouse button 0 and the mouse position (on by default).
  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool on);

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  // Text typed this frame (UTF-8).
  static const std::string& inputString();

  // Backend entry points; applied at the next input step.
  static void FeedMouseMove(Vector2 position);
  static void FeedMouseButton(int button, bool down, Vector2 position);
  static void FeedMouseWheel(Vector2 delta);
  static void FeedTouchDown(int fingerId, Vector2 position);
  static void FeedTouchMove(int fingerId, Vector2 position);
  static void FeedTouchUp(int fingerId, Vector2 position);
  static void FeedTouchCancel(int fingerId);
  static void FeedKey(KeyCode key, bool down);
  static void FeedText(const std::string& utf8);

  // Events waiting for a later frame.
  static size_t pendingEvents();
  // Forgets every state and pending event (also done by Engine::Reset).
  static void Reset();

  // Makes sure the input step runs every frame; every entry point above calls it.
  static void EnsureRegistered();
};

}  // namespace engine
