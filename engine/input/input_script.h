#pragma once
// Scripted input for tests and scripted runs. Every call appends frames to a timeline; each frame
// the input step feeds the next frame's events to Input, so a path drawn with Stroke moves one
// point a frame:
//
//   InputScript::Stroke({{100, 200}, {150, 200}, {150, 260}});  // 4 frames: down, move, move, up
//   InputScript::KeyPress(KeyCode::Escape);                    // 2 frames: down, up
//
// The pointer is finger 0 (which also drives mouse button 0) unless SetPointer(Mouse) is chosen.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

class InputScript {
 public:
  enum class Pointer { Touch, Mouse };
  static void SetPointer(Pointer kind);

  // One frame each.
  static void Press(Vector2 position);
  static void MoveTo(Vector2 position);
  static void Release();
  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
  static void Type(const std::string& utf8);
  // One frame per point.
  static void MoveThrough(const std::vector<Vector2>& points);
  // Press at the first point, move through the others, release at the last: points + 1 frames.
  static void Stroke(const std::vector<Vector2>& points);
  // Press, then release on the next frame.
  static void Tap(Vector2 position);
  // Key down, then up on the next frame.
  static void KeyPress(KeyCode key);
  // Frames with no input.
  static void Wait(int frames);

  static int pendingFrames();
  static bool done() { return pendingFrames() == 0; }
  static void Clear();

  // Called by the input step: feeds the events of the next frame.
  static void FeedNextFrame();
};

}  // namespace engine
