/*
 * Checks which UI element the pointer hits and which button then receives a click. The hit tests
 * lay out overlapping elements and query a screen point directly. The click tests send presses,
 * moves and releases through the input layer, run frames so the event system handles them, and
 * read each button's click counter. Those counters add up over a test unless it clears them, so
 * later expectations include earlier taps.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

class HitTesting : public UiTest {};

TEST_F(HitTesting, TopmostTargetWins) {
  // Overlapping at the screen centre: back (first sibling), front (later sibling), a child of
  // back (over back, under front), and a second canvas with a higher sorting order.
  Image* back = MakeImage("back", canvas, {0, 0}, {400, 400});
  // Only 50 units wide, so the parent stays reachable 150 units to the left of the centre.
  Image* backChild = MakeImage("backChild", back, {0, 0}, {50, 50});
  Image* front = MakeImage("front", canvas, {100, 0}, {100, 100});
  Canvas* popupCanvas = MakeCanvas("popupCanvas", 5);
  Image* popup = MakeImage("popup", popupCanvas, {0, 150}, {100, 100});
  Canvas* lowCanvas = MakeCanvas("lowCanvas", -1);
  // Covers the whole 1080x1920 screen below everything else, so a point that misses the other
  // images still hits something.
  Image* low = MakeImage("low", lowCanvas, {0, 0}, {1080, 1920});

  struct Case {
    const char* name;
    Vector2 at;
    GameObject* expected;
  };
  const Case cases[] = {
      {"child over its parent", Center(), backChild->gameObject()},
      {"parent where no child covers it", Center() + Vector2{-150, 0}, back->gameObject()},
      {"later sibling over the earlier one and its children", Center() + Vector2{100, 0}, front->gameObject()},
      {"higher sorting order over hierarchy order", Center() + Vector2{0, 150}, popup->gameObject()},
      {"lower canvas only where nothing else is", {10, 10}, low->gameObject()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TopAt(c.at), c.expected);
  }
  // The full list runs from top to bottom. Front begins 50 units to the right of the centre and
  // popup 100 above it, so only the child, its parent and the low canvas are hit.
  auto all = EventSystem::RaycastAll(Center());
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].gameObject, back->gameObject());
  EXPECT_EQ(all[2].gameObject, low->gameObject());
}

TEST_F(HitTesting, TargetsThatDoNotCount) {
  // Created first, so every element added to the canvas after it lies on top and would win if it
  // counted.
  Image* under = MakeImage("under", canvas, {0, 0}, {400, 400});
  Image* noTarget = MakeImage("noTarget", canvas, {0, 0}, {100, 100});
  noTarget->SetRaycastTarget(false);
  Image* disabled = MakeImage("disabled", canvas, {0, 0}, {100, 100});
  disabled->SetEnabled(false);
  Image* inactive = MakeImage("inactive", canvas, {0, 0}, {100, 100});
  inactive->gameObject()->SetActive(false);
  Image* invisible = MakeImage("invisible", canvas, {0, 0}, {100, 100});
  invisible->SetColor(Color::clear());  // fully transparent still takes the pointer
  EXPECT_EQ(TopAt(Center()), invisible->gameObject());
  invisible->SetRaycastTarget(false);
  // Now all four elements above are passed over, each for its own reason.
  EXPECT_EQ(TopAt(Center()), under->gameObject());

  // A nested canvas with its own sorting order lifts its subtree over later siblings.
  Canvas* nested = MakeRect("nested", under, {0, 0}, {400, 400})->gameObject()->AddComponent<Canvas>();
  Image* lifted = MakeImage("lifted", nested, {0, 0}, {50, 50});
  Image* later = MakeImage("later", canvas, {0, 0}, {50, 50});
  // A nested canvas alone changes nothing: its content still sorts with its parent, below the
  // later sibling.
  EXPECT_EQ(TopAt(Center()), later->gameObject());
  nested->SetOverrideSorting(true);
  nested->SetSortingOrder(1);
  EXPECT_EQ(TopAt(Center()), lifted->gameObject());
}

TEST_F(HitTesting, RectMaskClipsItsDescendants) {
  RectTransform* viewport = MakeRect("viewport", canvas, {0, 0}, {200, 200});
  viewport->gameObject()->AddComponent<RectMask2D>();
  // The row spans 50 to 250 above the centre and the viewport ends at 100. The point at 90 is
  // inside both; the point at 150 is on the row but clipped. The viewport has no graphic, so
  // nothing is hit there.
  Image* row = MakeImage("row", viewport, {0, 150}, {200, 200});  // half outside, above
  EXPECT_EQ(TopAt(Center() + Vector2{0, 90}), row->gameObject());
  EXPECT_EQ(TopAt(Center() + Vector2{0, 150}), nullptr);
}

class Clicks : public UiTest {};

TEST_F(Clicks, PressAndReleaseOnTheSameButtonClickOnce) {
  auto a = MakeButton("a", canvas, {-200, 0});
  auto b = MakeButton("b", canvas, {200, 0});
  struct Case {
    const char* name;
    std::vector<Vector2> path;  // press at the first point, release at the last
    int aClicks, bClicks;
  };
  // The click depends on where the pointer goes down and where it comes up. Leaving the button in
  // between does no harm if the release is back on it, while a release on another button clicks
  // neither.
  const Case cases[] = {
      {"tap on a", {Center() + Vector2{-200, 0}}, 1, 0},
      {"small wobble inside a", {Center() + Vector2{-200, 0}, Center() + Vector2{-195, 3}}, 1, 0},
      {"press on a, release on b", {Center() + Vector2{-200, 0}, Center() + Vector2{200, 0}}, 0, 0},
      {"press on nothing, release on b", {Center() + Vector2{0, 500}, Center() + Vector2{200, 0}}, 0, 0},
      {"leave a and come back", {Center() + Vector2{-200, 0}, Center(), Center() + Vector2{-200, 0}}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    *a.clicks = *b.clicks = 0;
    InputScript::Stroke(c.path);
    // One frame per point and two more, so that the release is handled before the counters are
    // read.
    Frames(static_cast<int>(c.path.size()) + 2);
    EXPECT_EQ(*a.clicks, c.aClicks);
    EXPECT_EQ(*b.clicks, c.bClicks);
  }
}

TEST_F(Clicks, ClickOnALabelReachesItsButtonAndTheMouseWorksToo) {
  auto button = MakeButton("button", canvas, {0, 0}, {300, 100});
  // The label covers the middle of the button, so it takes the hit and the click has to climb to
  // its parent.
  MakeRect("label", button.button, {0, 0}, {200, 80})->gameObject()->AddComponent<Text>()->SetText("OK");
  TapAt(Center());
  EXPECT_EQ(*button.clicks, 1);
  InputScript::SetPointer(InputScript::Pointer::Mouse);
  TapAt(Center());
  EXPECT_EQ(*button.clicks, 2);
}

TEST_F(Clicks, NonInteractableButtonSwallowsTheClick) {
  auto below = MakeButton("below", canvas, {0, 0}, {400, 400});
  auto above = MakeButton("above", canvas, {0, 0}, {100, 100});
  // The button stays a hit target when it is not interactable, so the tap stops there and does not
  // fall through to the larger button below.
  above.button->SetInteractable(false);
  TapAt(Center());
  EXPECT_EQ(*above.clicks, 0);
  EXPECT_EQ(*below.clicks, 0);
  above.button->SetInteractable(true);
  TapAt(Center());
  EXPECT_EQ(*above.clicks, 1);
}

TEST_F(Clicks, ModalPopupBlocksWhatLiesBelow) {
  auto play = MakeButton("play", canvas, {0, 0}, {200, 100});
  RectTransform* popup = MakeRect("popup", canvas);
  // Anchors at opposite corners with a zero size delta make the popup fill its parent. Being a
  // later sibling, it lies over the play button.
  popup->SetAnchorMin({0, 0});
  popup->SetAnchorMax({1, 1});
  popup->SetSizeDelta({0, 0});
  auto* group = popup->gameObject()->AddComponent<CanvasGroup>();
  popup->gameObject()->AddComponent<Image>()->SetColor({0, 0, 0, 0.6f});  // the dimming backdrop
  auto close = MakeButton("close", popup, {0, 400}, {100, 100});

  TapAt(Center());
  EXPECT_EQ(*play.clicks, 0);
  TapAt(Center() + Vector2{0, 400});
  EXPECT_EQ(*close.clicks, 1);

  // Interaction and blocking are separate: the close button goes dead, yet the backdrop still
  // keeps taps from the play button.
  group->SetInteractable(false);  // still modal, but its own controls are dead
  TapAt(Center() + Vector2{0, 400});
  EXPECT_EQ(*close.clicks, 1);
  TapAt(Center());
  EXPECT_EQ(*play.clicks, 0);

  group->SetBlocksRaycasts(false);  // e.g. while it fades out
  TapAt(Center());
  EXPECT_EQ(*play.clicks, 1);

  // Blocking is restored first, so the next click gets through because the popup is inactive and
  // not because of the group's flag.
  group->SetBlocksRaycasts(true);
  popup->gameObject()->SetActive(false);
  TapAt(Center());
  EXPECT_EQ(*play.clicks, 2);
}

TEST_F(Clicks, ListenersRunInOrderAndAFailingOneDoesNotStopTheOthers) {
  auto button = MakeButton("button", canvas);
  std::vector<std::string> calls;
  button.button->onClick().AddListener([&] { calls.push_back("first"); });
  // Sits between the two recording listeners, so the third can run only if the exception is caught
  // per listener. The error is logged with its text.
  button.button->onClick().AddListener([&] { throw std::runtime_error("boom"); });
  auto id = button.button->onClick().AddListener([&] { calls.push_back("third"); });
  LogCapture log;
  TapAt(Center());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "boom"));

  // The id returned by AddListener removes just that listener, so the next tap adds one more
  // "first" and the count goes from 2 to 3.
  button.button->onClick().RemoveListener(id);
  TapAt(Center());
  EXPECT_EQ(calls.size(), 3u);
  button.button->onClick().RemoveAllListeners();
  TapAt(Center());
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(Clicks, ButtonDestroyedWhilePressedIsNotClicked) {
  auto button = MakeButton("button", canvas);
  InputScript::Press(Center());
  // The press must be handled before the button goes away; otherwise there would be no pressed
  // state to test.
  Frames(1);
  EXPECT_TRUE(button.button->isPressed());
  Object::Destroy(button.button->gameObject());
  Frames(1);  // gone at the end of this frame, the finger still down
  InputScript::Release();
  Frames(2);
  // The counter is read after the button is gone, so it must not be stored inside it.
  EXPECT_EQ(*button.clicks, 0);
}

TEST_F(Clicks, TwoFingersClickTwoButtons) {
  auto left = MakeButton("left", canvas, {-300, 0});
  auto right = MakeButton("right", canvas, {300, 0});
  // Touches are fed directly here because each needs its own id. They end in the opposite order,
  // which shows that each finger keeps its own pressed button.
  Input::FeedTouchDown(1, Center() + Vector2{-300, 0});
  Input::FeedTouchDown(2, Center() + Vector2{300, 0});
  Frames(1);
  Input::FeedTouchUp(2, Center() + Vector2{300, 0});
  Frames(1);
  EXPECT_EQ(*right.clicks, 1);
  EXPECT_EQ(*left.clicks, 0);
  Input::FeedTouchUp(1, Center() + Vector2{-300, 0});
  Frames(1);
  EXPECT_EQ(*left.clicks, 1);
}

}  // namespace
}  // namespace engine
