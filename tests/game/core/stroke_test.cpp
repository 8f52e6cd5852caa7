/*
 * Draws scripted strokes in a small world and checks what is handed over for judging. SetUp places
 * trigger boxes tagged Hint, Wall and Untagged and registers a listener that copies each
 * OnCheckLevelPass payload into judged. The tests queue presses, moves and releases, pump frames
 * so that the input takes effect, and then read that list. A judged stroke adds one entry, and an
 * abandoned or blocked one adds none.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_script.h"
#include "engine/physics2d/collider2d.h"
#include "game/core/check_data.h"
#include "game/framework/event_dispatcher.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::Vector2;

// A copy taken while the event is being handled, so tests can read the result after the shape has
// let go of its line. A points value of -1 means the event came without a line, which keeps that
// case apart from an empty line.
struct Judged {
  bool touchHint;
  bool touchWall;
  int points;
  std::vector<engine::Vector3> line;
};

class StrokeTest : public game_testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    BuildWorld(2);
    Area("HintArea", "Hint", {0, 0});
    Area("Wall", "Wall", {-2, 3});
    Area("Rock", "Untagged", {2, -3});
    EventDispatcher::Instance()->RegisterListener(EventID::OnCheckLevelPass, EventCallback(nullptr, "probe", [this](const EventPayload& p) {
                                                    const CheckData* d = p.Get<CheckData>();
                                                    if (!d) return;
                                                    engine::LineRenderer* line = d->lineRenderer.get();
                                                    judged.push_back({d->touchHint, d->touchWall, line ? line->positionCount() : -1,
                                                                      line ? line->GetPositions() : std::vector<engine::Vector3>{}});
                                                  }));
    Pump(1);
  }
  // The box is a trigger, so it can be detected under the finger without acting as a solid
  // obstacle.
  void Area(const char* name, const char* tag, Vector2 at) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->SetTag(tag);
    go->transform()->SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
  }
  std::vector<Judged> judged;
};

TEST_F(StrokeTest, TheProbeFlagsFollowTheTaggedAreasUnderTheFinger) {
  struct Case {
    const char* what;
    std::vector<Vector2> path;
    bool hint, wall;
  };
  // The flags add up over the whole stroke. The second path starts in the wall at (-2, 3) and ends
  // in the hint at (0, 0.1), so both are set; the third leaves the hint upwards and still keeps
  // its flag.
  const std::vector<Case> cases = {
      {"over the hint", {{-1, 0}, {0, 0}, {1, 0}}, true, false},
      {"through a wall, then the hint", {{-2, 3}, {-1, 1.5f}, {0, 0.1f}}, true, true},
      {"into the hint and out again", {{0, 0}, {0, 1}, {0, 2}}, true, false},
      {"over an untagged area only", {{2, -3}, {2, -2.5f}}, false, false},
      {"over nothing", {{1, 2}, {1.5f, 2}}, false, false},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so a size of 1 means that exactly this stroke was judged.
    judged.clear();
    Stroke(c.path);
    ASSERT_EQ(judged.size(), 1u) << c.what;
    EXPECT_EQ(judged[0].touchHint, c.hint) << c.what;
    EXPECT_EQ(judged[0].touchWall, c.wall) << c.what;
  }
}

TEST_F(StrokeTest, EveryHeldFrameAddsOneWorldPoint) {
  engine::InputScript::Tap(Screen({1, 1}));
  Pump(4);
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_EQ(judged[0].points, 3);  // two start points and the press frame's point, all at one place
  for (const auto& p : judged[0].line) {
    EXPECT_NEAR(p.x, 1, 1e-3);
    EXPECT_NEAR(p.y, 1, 1e-3);
  }
  // Once the stroke is judged, the shape holds no current line and the pencil is hidden.
  EXPECT_FALSE(shape->currentLine);
  EXPECT_FALSE(shape->pencil->activeSelf());
}

TEST_F(StrokeTest, ThePencilTrailsTheFingerUpAndToTheRight) {
  engine::InputScript::Press(Screen({0.5f, -1}));
  Pump(2);
  const engine::Vector3 pen = shape->pencil->transform()->position();
  // The pencil is offset from the finger by 0.35 to the right and 0.5 up: 0.5 + 0.35 = 0.85 and -1
  // + 0.5 = -0.5.
  EXPECT_NEAR(pen.x, 0.85f, 1e-3);
  EXPECT_NEAR(pen.y, -0.5f, 1e-3);
  EXPECT_TRUE(shape->pencil->activeSelf());
  engine::InputScript::Release();
  Pump(2);
}

// A stroke abandoned without a judgement leaves nothing behind for the next stroke.
TEST_F(StrokeTest, AnAbandonedStrokeDoesNotHandItsFlagsOn) {
  // Abandoned when the level list opens mid-stroke.
  engine::InputScript::Press(Screen({-2, 3}));
  // The stroke goes from the wall into the hint, so both flags have had their cause before the
  // level list interrupts it.
  engine::InputScript::MoveTo(Screen({0, 0}));
  Pump(3);
  EventDispatcher::Instance()->PostEvent(EventID::ShowListLevel);
  engine::InputScript::Release();
  Pump(3);
  EXPECT_TRUE(judged.empty());
  EventDispatcher::Instance()->PostEvent(EventID::HideListLevel);
  // This path crosses no area, so a flag set here could only come from the abandoned stroke.
  Stroke({{1, 2}, {1.5f, 2}});
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_FALSE(judged[0].touchHint);
  EXPECT_FALSE(judged[0].touchWall);

  // Abandoned by a release outside the screen.
  judged.clear();
  engine::InputScript::Press(Screen({0, 0}));
  engine::InputScript::MoveTo(Screen({-2, 3}));
  // This point is in screen pixels, not converted from the world: x = -50 lies beyond the left
  // edge.
  engine::InputScript::MoveTo({-50, 900});
  engine::InputScript::Release();
  Pump(6);
  EXPECT_TRUE(judged.empty());
  Stroke({{1, 2}, {1.5f, 2}});
  ASSERT_EQ(judged.size(), 1u);
  EXPECT_FALSE(judged[0].touchHint);
  EXPECT_FALSE(judged[0].touchWall);
}

TEST_F(StrokeTest, AfterAPassPressesDoNothingUntilTheNextLevelStarts) {
  // FinishLevel blocks drawing and InitLevel allows it again; using the same path twice shows that
  // the events make the difference.
  EventDispatcher::Instance()->PostEvent(EventID::FinishLevel);
  Stroke({{-1, 0}, {1, 0}});
  EXPECT_TRUE(judged.empty());
  EXPECT_FALSE(shape->currentLine);
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  Stroke({{-1, 0}, {1, 0}});
  EXPECT_EQ(judged.size(), 1u);
}

TEST_F(StrokeTest, ASwitchedOffDrawingObjectDrawsNothing) {
  shape->gameObject()->SetActive(false);
  Stroke({{-1, 0}, {1, 0}});
  EXPECT_TRUE(judged.empty());
  shape->gameObject()->SetActive(true);
  Stroke({{-1, 0}, {1, 0}});
  // One entry, not two: the stroke made while the object was off is not kept and judged later.
  EXPECT_EQ(judged.size(), 1u);
}

}  // namespace
