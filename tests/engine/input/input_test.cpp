/*
 * Feeds touches, mouse buttons, keys and text into the engine and checks what a game would read
 * from Input on each frame. Events come in two ways: InputScript lays out actions over coming
 * frames, while the Input::Feed calls queue raw events. Neither shows until Engine::Step runs, and
 * down and up are true for a single frame, so the tests read the state after every step. The exact
 * frame on which something appears is the point of most checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

// What the game sees of the primary pointer on one frame: down / held / up and where.
struct PointerFrame {
  bool down, held, up;
  Vector2 position;
  // Compares positions exactly, which works because coordinates are passed through without
  // arithmetic.
  bool operator==(const PointerFrame&) const = default;
};

// Lets the test library print readable frames when a comparison fails. It stands in the same
// namespace as the type so that it is found by argument lookup.
std::ostream& operator<<(std::ostream& os, const PointerFrame& f) {
  return os << "{down " << f.down << " held " << f.held << " up " << f.up << " at " << f.position.x << "," << f.position.y << "}";
}

// Takes one sample after each step; stepping twice between samples would lose a down or an up.
std::vector<PointerFrame> Record(int frames) {
  std::vector<PointerFrame> out;
  for (int i = 0; i < frames; ++i) {
    Engine::Step(1.0f / 60);
    Vector3 p = Input::mousePosition();
    out.push_back({Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0), {p.x, p.y}});
  }
  return out;
}

class InputTest : public testing::EngineTest {};

struct PointerCase {
  const char* name;
  InputScript::Pointer pointer;
  // A plain function pointer is enough, since the lambdas in the table capture nothing.
  void (*script)();
  std::vector<PointerFrame> expected;
};

TEST_F(InputTest, ScriptedPointerGivesDownHeldUpOnTheRightFrames) {
  const PointerCase cases[] = {
      {"tap with a finger", InputScript::Pointer::Touch, [] { InputScript::Tap({10, 20}); },
       {{true, true, false, {10, 20}}, {false, false, true, {10, 20}}, {false, false, false, {10, 20}}}},
      {"tap with the mouse", InputScript::Pointer::Mouse, [] { InputScript::Tap({10, 20}); },
       {{true, true, false, {10, 20}}, {false, false, true, {10, 20}}, {false, false, false, {10, 20}}}},
      {"stroke through three points", InputScript::Pointer::Touch,
       [] { InputScript::Stroke({{1, 1}, {2, 3}, {5, 8}}); },
       {{true, true, false, {1, 1}},
        {false, true, false, {2, 3}},
        {false, true, false, {5, 8}},
        {false, false, true, {5, 8}},
        {false, false, false, {5, 8}}}},
      {"press, wait, release", InputScript::Pointer::Mouse,
       [] {
         InputScript::Press({4, 4});
         // Press takes frame 1, the wait frames 2 and 3, and the release frame 4. The button is
         // therefore held for three frames, and the up frame keeps the last position.
         InputScript::Wait(2);
         InputScript::Release();
       },
       {{true, true, false, {4, 4}}, {false, true, false, {4, 4}}, {false, true, false, {4, 4}}, {false, false, true, {4, 4}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left behind, so each row starts with no button held and an empty
    // script.
    Engine::Reset();
    InputScript::SetPointer(c.pointer);
    c.script();
    // Records as many frames as the row expects, so the two lists have equal length and differ
    // only in content.
    EXPECT_EQ(Record(static_cast<int>(c.expected.size())), c.expected);
    EXPECT_TRUE(InputScript::done());
  }
}

TEST_F(InputTest, PressAndReleaseBetweenTwoFramesAreSpreadOverTwoFrames) {
  // Both events are fed before any frame. If one step consumed both, a game asking whether the
  // button is held would miss the click.
  Input::FeedMouseButton(0, true, {7, 7});
  Input::FeedMouseButton(0, false, {7, 7});
  Input::FeedKey(KeyCode::Return, true);  // queued behind the release: keeps its order
  auto frames = Record(3);
  EXPECT_EQ(frames[0], (PointerFrame{true, true, false, {7, 7}}));
  EXPECT_EQ(frames[1], (PointerFrame{false, false, true, {7, 7}}));
  EXPECT_EQ(frames[2], (PointerFrame{false, false, false, {7, 7}}));
  EXPECT_TRUE(Input::GetKey(KeyCode::Return));
  EXPECT_EQ(Input::pendingEvents(), 0u);
}

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
  // The repeated point makes a frame without movement, to be reported as Stationary. Three points
  // and the lift make the four frames read below.
  InputScript::Stroke({{0, 0}, {0, 0}, {3, 4}});
  std::vector<TouchPhase> phases;
  std::vector<Vector2> deltas;
  for (int i = 0; i < 4; ++i) {
    Engine::Step(0.016f);
    ASSERT_EQ(Input::touchCount(), 1);
    phases.push_back(Input::GetTouch(0).phase);
    deltas.push_back(Input::GetTouch(0).deltaPosition);
  }
  EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved, TouchPhase::Ended}));
  EXPECT_EQ(deltas[2], (Vector2{3, 4}));
  // The finger lifts where it last was, so the final delta is zero and does not repeat the (3, 4)
  // of the frame before.
  EXPECT_EQ(deltas[3], (Vector2{0, 0}));
  // The ended touch was still listed on its last frame and is gone one frame later.
  Engine::Step(0.016f);
  EXPECT_EQ(Input::touchCount(), 0);

  LogCapture log;
  // A bad index gives a default touch and a log line, so a game that asks carelessly keeps
  // running.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_TRUE(log.Contains("touch index out of range"));
}

TEST_F(InputTest, OnlyTheFirstFingerDrivesTheMouse) {
  // The finger ids 3 and 4 are not indexes; what makes finger 3 the primary one is that it came
  // down first.
  Input::FeedTouchDown(3, {10, 10});
  Engine::Step(0.016f);
  Input::FeedTouchDown(4, {50, 50});
  Engine::Step(0.016f);
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector3{10, 10, 0}));

  Input::FeedTouchUp(4, {50, 50});
  Engine::Step(0.016f);
  // Lifting the second finger must not look like a mouse release while the first is still down.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  Input::FeedTouchUp(3, {12, 10});
  Engine::Step(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vector3{12, 10, 0}));

  // With the simulation off, touches are still counted but no longer press the mouse button.
  Input::SetSimulateMouseWithTouches(false);
  Input::FeedTouchDown(5, {1, 1});
  Engine::Step(0.016f);
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, KeysAndTypedText) {
  // The script takes five frames: Escape goes down on the first and up on the second, S goes down
  // on the third, the text arrives on the fourth, and S goes up on the fifth.
  InputScript::KeyPress(KeyCode::Escape);
  InputScript::KeyDown(KeyCode::S);
  // The bytes C3 A9 are one letter, é, in UTF-8. The text must arrive whole within one frame, not
  // cut between bytes.
  InputScript::Type("h\xC3\xA9");
  InputScript::KeyUp(KeyCode::S);

  Engine::Step(0.016f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::anyKeyDown());
  Engine::Step(0.016f);
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  Engine::Step(0.016f);
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  Engine::Step(0.016f);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::S));
  EXPECT_TRUE(Input::GetKey(KeyCode::S));
  EXPECT_EQ(Input::inputString(), "h\xC3\xA9");
  Engine::Step(0.016f);
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::S));
  // Typed text lasts for its own frame and is not gathered up over several.
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, ResetForgetsHeldButtonsAndQueuedScript) {
  InputScript::Press({1, 1});
  Engine::Step(0.016f);
  // The release and the key event are queued but not yet played, so Reset has to empty both queues
  // as well as let go of the held button.
  InputScript::Release();
  Input::FeedKey(KeyCode::A, true);
  Engine::Reset();
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(InputScript::pendingFrames(), 0);
  EXPECT_EQ(Input::pendingEvents(), 0u);
  // One more frame shows that the queued key does not turn up late.
  Engine::Step(0.016f);
  EXPECT_FALSE(Input::GetKey(KeyCode::A));
}

}  // namespace
}  // namespace engine
