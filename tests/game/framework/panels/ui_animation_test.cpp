/*
 * Plays UIAnimation panels frame by frame and checks their statuses, callback order, positions,
 * opacity and log text. A panel goes from IsHide through IsAnimationShow to IsShow, and back
 * through IsAnimationHide. Show and Hide change the status within the call, while a tween needs
 * engine steps to finish, which RunUntil and Advance supply. Panels share UIManager's static
 * screen and popup lists and the engine's clock, so what one panel does can hold back another.
 * Later tests cover panel trees, the UICore wrapper and the static tween helpers.
 */
#include "game/framework/ui_animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/framework/ui_core.h"
#include "game/framework/ui_manager.h"
#include "tests/game/framework/panels/panel_fixture.h"

namespace panels_test {
namespace {

using engine::Engine;
using engine::LogCapture;
using engine::Time;
using engine::Vector2;
using Type = UIAnimation::Type;
using Nav = UIAnimation::NavigationType;
using MovePosition = UIAnimation::MovePosition;

// Puts a status into the same text form as the callback notes, so one list can hold both and show
// how they interleave.
std::string Name(UIAnimStatus s) { return "status " + std::to_string(static_cast<int>(s)); }

// Records the panel's status changes, scene events and the callbacks handed to it.
struct Journal {
  std::vector<std::string> lines;
  // The handlers keep this Journal's address, so it has to outlive whatever the panel still
  // raises. OnStatusChanged is a single slot that gets overwritten, whereas the three events add a
  // listener beside those already there.
  void Watch(UIAnimation* panel) {
    panel->OnStatusChanged = [this](UIAnimStatus s) { lines.push_back(Name(s)); };
    panel->OnStart().AddListener([this] { lines.push_back("start event"); });
    panel->OnShowCompleted().AddListener([this] { lines.push_back("shown event"); });
    // Reads the active flag at the moment of the event, which shows whether the panel is switched
    // off before or after its listeners run.
    panel->OnHideCompleted().AddListener([this, panel] {
      lines.push_back(std::string("hidden event, active ") + (panel->gameObject()->activeSelf() ? "yes" : "no"));
    });
  }
  // The text is captured by copy because the callback runs long after this call has returned.
  UIAnimation::TweenCallback Note(std::string what) {
    return [this, what] { lines.push_back(what); };
  }
};

using Lines = std::vector<std::string>;

class UIAnimationTest : public PanelTest {};

// Checks that all three pairs of kinds give the same sequence, so callers need not care whether a
// panel slides, fades or has no tween.
TEST_F(UIAnimationTest, ShowAndHideCompleteInOrderForEveryKind) {
  struct Case {
    const char* name;
    Type in, out;
  };
  const Case cases[] = {{"slides", Type::SlideIn, Type::SlideOut}, {"fades", Type::FadeIn, Type::FadeOut}, {"none", Type::None, Type::None}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UIAnimation* panel = MakePanel(c.name, canvas, c.in, c.out);
    ASSERT_FALSE(panel->gameObject()->activeSelf());
    Journal j;
    j.Watch(panel);
    // The arguments are the start callback, the completion callback, the one-shot kept for the
    // next hide, and the playback flag.
    panel->Show(j.Note("onStart"), j.Note("onCompleted"), j.Note("one-shot"), false);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    RunUntil(panel, UIAnimStatus::IsShow);
    // On each change the status comes first, then the caller's callback, then the event. A
    // callback that reads the status therefore sees the new value.
    EXPECT_EQ(j.lines, (Lines{Name(UIAnimStatus::IsAnimationShow), "onStart", "start event", Name(UIAnimStatus::IsShow),
                              "onCompleted", "shown event"}));
    j.lines.clear();
    panel->Hide(j.Note("hide callback"));
    RunUntil(panel, UIAnimStatus::IsHide);
    // The panel is switched off only after the hidden event, so listeners still see it active. The
    // one-shot comes last and is absent from the show sequence above.
    EXPECT_EQ(j.lines, (Lines{Name(UIAnimStatus::IsAnimationHide), Name(UIAnimStatus::IsHide), "hide callback",
                              "hidden event, active yes", "one-shot"}));
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FALSE(panel->onHideCompleted);
    // The one-shot ran once: a second round does not run it again.
    j.lines.clear();
    // This Show passes no one-shot, and the slot was emptied by the previous hide, so the second
    // round has nothing left to run.
    panel->Show();
    RunUntil(panel, UIAnimStatus::IsShow);
    panel->Hide();
    RunUntil(panel, UIAnimStatus::IsHide);
    EXPECT_EQ(std::count(j.lines.begin(), j.lines.end(), "one-shot"), 0);
  }
}

// A panel without a tween kind logs that its kind is not implemented, and still shows and hides at once.
TEST_F(UIAnimationTest, PanelWithoutTweenKindShowsAndHidesWithinTheCall) {
  UIAnimation* panel = MakePanel("instant", canvas, Type::None, Type::None);
  // The name of this position is what the warning below quotes.
  panel->startPos = MovePosition::TopScreenEdge;
  bool shown = false;
  LogCapture log;
  panel->Show({}, [&] { shown = true; }, false);
  EXPECT_TRUE(shown);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[UIAnimaion] TopScreenEdge not implemented!"));
  EXPECT_EQ(panel->Status(), UIAnimStatus::IsShow);
  panel->Hide();
  EXPECT_EQ(panel->Status(), UIAnimStatus::IsHide);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

// With hideAtEnd off, the fade still takes the opacity to 0, so the panel is invisible while its
// object stays active.
TEST_F(UIAnimationTest, HideAtEndFalseLeavesThePanelActive) {
  UIAnimation* panel = MakePanel("stays", canvas);
  panel->hideAtEnd = false;
  panel->Show();
  RunUntil(panel, UIAnimStatus::IsShow);
  panel->Hide();
  RunUntil(panel, UIAnimStatus::IsHide);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(panel->canvasGroup()->alpha(), 0);
}

// A call that asks for the state the panel is already in plays nothing and drops its callbacks.
// The one-shot slot is separate: even an ignored Show writes it, which changes what the next hide
// will run.
TEST_F(UIAnimationTest, ShowOfShownAndHideOfHiddenRunNothing) {
  UIAnimation* panel = MakePanel("p", canvas);
  int hidden = 0;
  // The panel starts hidden, so the callback is dropped at once or later; the full second of
  // frames would reveal a delayed call.
  panel->Hide([&] { ++hidden; });
  Engine::Advance(1);
  EXPECT_EQ(hidden, 0);

  panel->Show();
  RunUntil(panel, UIAnimStatus::IsShow);
  int calls = 0;
  auto count = [&] { ++calls; };
  panel->Show(count, count, [] {}, false);
  Engine::Advance(1);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(panel->onHideCompleted) << "the four-argument form replaces the one-shot at once";
  panel->Show(count, count, false);
  Engine::Advance(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(panel->onHideCompleted) << "the three-argument form clears it";
}

// The second Hide arrives while the first is still animating. It neither restarts the tween nor
// joins it, so its callback is lost.
TEST_F(UIAnimationTest, TwoHidesOfAShownPanelPlayOnce) {
  UIAnimation* panel = MakePanel("p", canvas);
  panel->Show();
  RunUntil(panel, UIAnimStatus::IsShow);
  int first = 0, second = 0;
  panel->Hide([&] { ++first; });
  panel->Hide([&] { ++second; });
  Engine::Advance(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// While one screen animates in, a Show of any screen is discarded, be it the same one or another.
// Popups go by a rule of their own and play alongside.
TEST_F(UIAnimationTest, ShowOfAScreenWhileAnotherScreenAnimatesInIsDropped) {
  UIAnimation* a = MakePanel("a", canvas);
  UIAnimation* b = MakePanel("b", canvas);
  UIAnimation* popup = MakePanel("popup", canvas);
  a->navigation = Nav::Screen;
  b->navigation = Nav::Screen;
  popup->navigation = Nav::Popup;
  int aAgain = 0, bCalls = 0, popupShown = 0;
  a->Show();
  // No frame has run since Show, so the status must already have changed inside the call. The
  // calls below depend on that.
  ASSERT_EQ(a->Status(), UIAnimStatus::IsAnimationShow);
  a->Show({}, [&] { ++aAgain; }, false);
  b->Show([&] { ++bCalls; }, [&] { ++bCalls; }, false);
  popup->Show({}, [&] { ++popupShown; }, false);
  Engine::Advance(1);
  EXPECT_EQ(a->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(aAgain, 0);
  // A full second is more than the first screen needs to finish, so a queued request would have
  // shown by now.
  EXPECT_EQ(b->Status(), UIAnimStatus::IsHide) << "dropped for good, no retry";
  EXPECT_EQ(bCalls, 0);
  EXPECT_EQ(popupShown, 1) << "a popup is not held back by a screen";
  EXPECT_EQ(UIManager::CurScreen(), a);
  EXPECT_EQ(UIManager::CurPopup(), popup);
  ASSERT_TRUE(UIManager::listScreen.has_value());
  // Only the screen that really played is listed; the dropped one must leave no entry behind.
  EXPECT_EQ(UIManager::listScreen->size(), 1u);

  // Once the first screen is in, the other can show.
  b->Show();
  Engine::Advance(1);
  EXPECT_EQ(b->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(UIManager::CurScreen(), b);
  // The first screen keeps its entry when the second is added, 1 + 1 = 2, and CurScreen moves to
  // the newer one.
  EXPECT_EQ(UIManager::listScreen->size(), 2u);
}

// Unlike a screen, a Menu panel does not discard a second Show during the first. The request
// waits, then finds the panel shown and ends without calling back.
TEST_F(UIAnimationTest, SecondShowOfAPlainPanelWaitsAndFindsItShown) {
  UIAnimation* panel = MakePanel("menu", canvas);
  panel->navigation = Nav::Menu;
  int first = 0, second = 0;
  panel->Show({}, [&] { ++first; }, false);
  panel->Show({}, [&] { ++second; }, false);
  Engine::Advance(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  // A Menu panel is entered in neither list, so showing it does not alter the current screen.
  EXPECT_FALSE(UIManager::CurScreen());
  EXPECT_TRUE(UIManager::listScreen->empty());
  EXPECT_TRUE(UIManager::listPopup->empty());
}

// A Show that comes during a hide does not cut it short. The hide finishes with its events, the
// panel goes inactive, and then the show plays from its start.
TEST_F(UIAnimationTest, ShowDuringAHideWaitsForTheHideThenShowsAgain) {
  UIAnimation* panel = MakePanel("p", canvas);
  panel->Show();
  RunUntil(panel, UIAnimStatus::IsShow);
  Journal j;
  j.Watch(panel);
  bool wasInactive = false;
  panel->Hide();
  // One frame puts the hide in mid-tween, so the Show below meets IsAnimationHide and not a
  // settled state.
  Engine::Step(kFrame);
  panel->Show({}, j.Note("shown"), false);
  // The panel is inactive only between the end of the hide and the start of the show, so the flag
  // is sampled after every step. The 5 second bound ends the loop if the show never begins.
  while (panel->Status() != UIAnimStatus::IsAnimationShow && Time::unscaledTime() < 5) {
    Engine::Step(kFrame);
    if (!panel->gameObject()->activeSelf()) wasInactive = true;
  }
  RunUntil(panel, UIAnimStatus::IsShow);
  EXPECT_TRUE(wasInactive) << "the hide ran to its end and switched the panel off";
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_EQ(j.lines, (Lines{Name(UIAnimStatus::IsAnimationHide), Name(UIAnimStatus::IsHide), "hidden event, active yes",
                            Name(UIAnimStatus::IsAnimationShow), "start event", Name(UIAnimStatus::IsShow), "shown", "shown event"}));
  // Full opacity at the end shows that no remnant of the hide's fade is still pulling the value
  // down.
  EXPECT_NEAR(panel->canvasGroup()->alpha(), 1, 1e-6);
}

// Panels must open and close while the game is paused, so their tweens have to follow unscaled
// time. On scaled time the status would stay at IsAnimationShow.
TEST_F(UIAnimationTest, PanelTweensRunWhileTheTimeScaleIsZero) {
  struct Case {
    const char* name;
    Type in, out;
  };
  const Case cases[] = {{"slide", Type::SlideIn, Type::SlideOut}, {"fade", Type::FadeIn, Type::FadeOut}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UIAnimation* panel = MakePanel(c.name, canvas, c.in, c.out);
    panel->startPos = MovePosition::BottomScreenEdge;
    panel->endPos = MovePosition::TopScreenEdge;
    Time::SetTimeScale(0);
    panel->Show();
    Engine::Advance(0.5f);
    EXPECT_EQ(panel->Status(), UIAnimStatus::IsShow);
    // The slide has travelled from the bottom edge to its resting place at the origin; the fade
    // never left it.
    EXPECT_EQ(panel->rectTransform()->anchoredPosition(), Vector2(0, 0));
    panel->Hide();
    Engine::Advance(0.5f);
    EXPECT_EQ(panel->Status(), UIAnimStatus::IsHide);
    // The time scale is global and would leak into the next case. The checks above are EXPECTs,
    // which carry on after a failure, so this line is still reached.
    Time::SetTimeScale(1);
  }
}

// On show, the children start once the parent's own 0.25 s fade is over, and the parent completes
// with the last child in order, not with the slowest. That child ends at about 0.25 + 0.1 + 0.05 =
// 0.40 s, the first at about 0.25 + 0.5 = 0.75 s.
TEST_F(UIAnimationTest, ParentCompletesWithTheLastChildWhateverTheOtherDurations) {
  UIAnimation* parent = MakePanel("parent", canvas, Type::FadeIn, Type::FadeOut, 0.25f, 0.25f);
  std::vector<UIAnimation*> children;
  for (float d : {0.5f, 0.2f, 0.1f}) children.push_back(MakePanel("child", parent, Type::FadeIn, Type::FadeOut, d, d));
  // Opts out with dontPlayWithParent, so it must stay hidden and inactive while its siblings play.
  UIAnimation* skipped = MakePanel("own", parent);
  skipped->dontPlayWithParent = true;
  // Hangs under the third child, which makes that child's completion wait for one more level.
  UIAnimation* grandchild = MakePanel("grandchild", children[2], Type::FadeIn, Type::FadeOut, 0.05f, 0.05f);

  double parentShown = -1;
  // No clock reading is negative, so -1 marks a child that never reached IsShow.
  std::vector<double> childShown(3, -1);
  double lastStarted = -1;
  parent->OnStatusChanged = [&](UIAnimStatus s) {
    if (s == UIAnimStatus::IsShow) parentShown = Time::unscaledTime();
  };
  for (int i = 0; i < 3; ++i) {
    // The index is captured by copy because the loop changes it; the rest is by reference and
    // outlives the handlers' use in this test.
    children[i]->OnStatusChanged = [&, i](UIAnimStatus s) {
      if (s == UIAnimStatus::IsShow) childShown[i] = Time::unscaledTime();
    };
  }
  children[2]->OnStart().AddListener([&] { lastStarted = Time::unscaledTime(); });
  parent->Show();
  Engine::Advance(2);
  EXPECT_EQ(parent->Status(), UIAnimStatus::IsShow);
  for (auto* c : children) EXPECT_EQ(c->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(grandchild->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(skipped->Status(), UIAnimStatus::IsHide);
  EXPECT_FALSE(skipped->gameObject()->activeSelf());
  // Later than the parent's own 0.25 s, so the child waited for that fade to end.
  ASSERT_GT(lastStarted, 0.25);
  // The third child's own tween, then its grandchild's, then the parent in the same step.
  EXPECT_NEAR(childShown[2] - lastStarted, 0.1 + 0.05, 3 * kFrame);
  EXPECT_DOUBLE_EQ(parentShown, childShown[2]);
  EXPECT_GT(childShown[0], parentShown) << "the longer first child is still fading in";

  // Hiding starts every child at once, beside the parent.
  parent->Hide();
  Engine::Advance(0.1f);
  // Only 0.1 s of the parent's 0.25 s fade has passed, yet each child has begun to fade, so hiding
  // does not wait as showing does.
  for (auto* c : children) EXPECT_LT(c->canvasGroup()->alpha(), 1);
  Engine::Advance(1);
  EXPECT_EQ(parent->Status(), UIAnimStatus::IsHide);
  for (auto* c : children) EXPECT_EQ(c->Status(), UIAnimStatus::IsHide);
}

TEST_F(UIAnimationTest, FarPositionsOfEveryEdge) {
  // Canvas 1080 x 1920; the panel is 200 x 100 with its pivot in the middle, under a container at (30, 40).
  engine::RectTransform* container = MakeRect("container", canvas, {30, 40}, {500, 500});
  UIAnimation* panel = MakePanel("panel", container);
  struct Case {
    MovePosition position;
    Vector2 expected;
  };
  // Far means just out of sight: half the canvas plus half the panel. Upwards that is 1920 / 2 +
  // 100 / 2 = 1010, sideways 1080 / 2 + 200 / 2 = 640. The container's offset of (30, 40) appears
  // only in ParentPosition.
  const Case cases[] = {
      {MovePosition::ParentPosition, {30, 40}}, {MovePosition::LocalPosition, {0, 0}},
      {MovePosition::TopScreenEdge, {0, 1010}}, {MovePosition::RightScreenEdge, {640, 0}},
      {MovePosition::BottomScreenEdge, {0, -1010}}, {MovePosition::LeftScreenEdge, {-640, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToString(c.position));
    EXPECT_EQ(panel->GetPosition(c.position), c.expected);
  }
  LogCapture log;
  // The value 7 matches no enumerator, so the lookup takes its default branch: a warning and the
  // origin.
  EXPECT_EQ(panel->GetPosition(static_cast<MovePosition>(7)), Vector2(0, 0));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "[UIAnimaion] This should not happen! DoMoveIn in UIAnimator went to the default setting!"));
}

// Normally a slide enters from startPos and leaves to endPos; with playback on, the two are
// exchanged. At the side edges that means x = -640 and x = 640.
TEST_F(UIAnimationTest, PlaybackSwapsTheSlideEdges) {
  UIAnimation* panel = MakePanel("slider", canvas, Type::SlideIn, Type::SlideOut);
  panel->startPos = MovePosition::LeftScreenEdge;
  panel->endPos = MovePosition::RightScreenEdge;
  panel->Show(false);
  // Checked before any frame runs, so Show itself places the panel at its edge. Otherwise it would
  // flash at its resting place for a frame.
  EXPECT_EQ(panel->rectTransform()->anchoredPosition(), Vector2(-640, 0));
  RunUntil(panel, UIAnimStatus::IsShow);
  panel->Hide();
  Engine::Advance(1);
  EXPECT_EQ(panel->rectTransform()->anchoredPosition(), Vector2(640, 0));
  panel->Show(true);
  EXPECT_EQ(panel->rectTransform()->anchoredPosition(), Vector2(640, 0));
  RunUntil(panel, UIAnimStatus::IsShow);
  // With playback on, SlideOut leaves to startPos, which is the left edge here.
  panel->Play(Type::SlideOut, true, {}, {}, {});
  Engine::Advance(1);
  EXPECT_EQ(panel->rectTransform()->anchoredPosition(), Vector2(-640, 0));
}

// The CanvasGroup is added for a fade and not for a slide, so code that needs one cannot count on
// every panel having it.
TEST_F(UIAnimationTest, FadeAddsAnOpacityGroupAndSlideDoesNot) {
  UIAnimation* slide = MakePanel("slide", canvas, Type::SlideIn, Type::SlideOut);
  UIAnimation* fade = MakePanel("fade", canvas, Type::FadeIn, Type::FadeOut);
  slide->Show();
  fade->Show();
  Engine::Advance(1);
  EXPECT_EQ(slide->GetComponent<engine::CanvasGroup>(), nullptr);
  ASSERT_NE(fade->GetComponent<engine::CanvasGroup>(), nullptr);
  EXPECT_EQ(fade->canvasGroup(), fade->GetComponent<engine::CanvasGroup>());
}

TEST_F(UIAnimationTest, FailedPlayReturnsToHiddenAndLogs) {
  // A panel on a plain transform cannot slide.
  engine::GameObject* go = engine::GameObject::Create("flat", canvas->transform());
  auto* panel = go->AddComponent<UIAnimation>();
  panel->animationIn = Type::SlideIn;
  // Lets the panel's first frame pass, so that the Show below is what fails and not the setup.
  Engine::Step(kFrame);
  int calls = 0;
  LogCapture log;
  panel->Show([&] { ++calls; }, [&] { ++calls; }, false);
  Engine::Advance(1);
  // A failed play falls back to IsHide and runs neither callback. Left at IsAnimationShow, the
  // panel would look busy for good.
  EXPECT_EQ(panel->Status(), UIAnimStatus::IsHide);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[UIAnimaion] SlideIn: False  flat | "));
}

// A child that cannot play completes as if it had finished: its screen parent completes, and the
// screens after it are not held back.
TEST_F(UIAnimationTest, AChildThatFailsToPlayStillLetsItsParentComplete) {
  UIAnimation* parent = MakePanel("screen", canvas);
  parent->navigation = Nav::Screen;
  engine::GameObject* flat = engine::GameObject::Create("flat", parent->transform());  // no rect: cannot slide
  auto* child = flat->AddComponent<UIAnimation>();
  child->animationIn = Type::SlideIn;
  child->animationOut = Type::SlideOut;
  Engine::Step(kFrame);
  int shown = 0, hidden = 0;
  LogCapture log;
  parent->Show({}, [&] { ++shown; }, false);
  RunUntil(parent, UIAnimStatus::IsShow);
  EXPECT_EQ(parent->Status(), UIAnimStatus::IsShow);
  EXPECT_EQ(shown, 1);
  // Played by its parent, the child ends at IsShow despite the failure, whereas a panel shown on
  // its own returns to IsHide.
  EXPECT_EQ(child->Status(), UIAnimStatus::IsShow);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[UIAnimaion] SlideIn: False  flat | "));

  parent->Hide([&] { ++hidden; });
  RunUntil(parent, UIAnimStatus::IsHide);
  EXPECT_EQ(hidden, 1);

  // A screen stuck in its show animation would cause this Show to be dropped, so its success
  // proves that the failed child left nothing pending.
  UIAnimation* next = MakePanel("next", canvas);
  next->navigation = Nav::Screen;
  next->Show();
  RunUntil(next, UIAnimStatus::IsShow);
  EXPECT_EQ(next->Status(), UIAnimStatus::IsShow) << "a later screen is not blocked";
}

// Both calls need a live UI root. Without one they return quietly: no status change, no activation
// and no log line.
TEST_F(UIAnimationTest, WithoutAUIRootShowAndHideDoNothing) {
  UIAnimation* panel = MakePanel("p", canvas);
  engine::Object::DestroyImmediate(root);
  LogCapture log;
  panel->Show();
  panel->Hide();
  Engine::Advance(1);
  EXPECT_EQ(panel->Status(), UIAnimStatus::IsHide);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(log.Lines().empty());
}

// By default the first frame switches a panel off. With both flags off it stays active while its
// status still says IsHide, and animationAtStart wins over hideAtStart.
TEST_F(UIAnimationTest, FirstFrameHidesOrShowsThePanel) {
  struct Case {
    bool hideAtStart, animationAtStart;
    bool active;
    UIAnimStatus status;
  };
  const Case cases[] = {
      {true, false, false, UIAnimStatus::IsHide}, {false, false, true, UIAnimStatus::IsHide}, {true, true, true, UIAnimStatus::IsShow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.hideAtStart) + std::to_string(c.animationAtStart));
    engine::RectTransform* rect = MakeRect("p", canvas);
    // The component is added directly and not through MakePanel, so the flags are set before its
    // first frame reads them.
    auto* panel = rect->gameObject()->AddComponent<UIAnimation>();
    panel->hideAtStart = c.hideAtStart;
    panel->animationAtStart = c.animationAtStart;
    Engine::Advance(1);
    EXPECT_EQ(panel->gameObject()->activeSelf(), c.active);
    EXPECT_EQ(panel->Status(), c.status);
  }
}

// UICore finds the UIAnimation on its own object and forwards to it, with playback on for Show.
// The panel therefore enters from endPos, the top edge at y = 1010, and not from startPos.
TEST_F(UIAnimationTest, PanelBaseShowsWithPlaybackAndHides) {
  engine::RectTransform* rect = MakeRect("popup", canvas, {}, {200, 100});
  auto* panel = rect->gameObject()->AddComponent<UIAnimation>();
  auto* core = rect->gameObject()->AddComponent<UICore>();
  panel->animationIn = Type::SlideIn;
  panel->animationOut = Type::SlideOut;
  panel->startPos = MovePosition::LeftScreenEdge;
  panel->endPos = MovePosition::TopScreenEdge;
  Engine::Step(kFrame);
  ASSERT_EQ(core->anim.get(), panel);
  bool done = false;
  core->Show([&] { done = true; });
  EXPECT_EQ(panel->rectTransform()->anchoredPosition(), Vector2(0, 1010)) << "enters from its end edge";
  Engine::Advance(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(core->state(), UIAnimStatus::IsShow);
  core->Hide();
  Engine::Advance(1);
  EXPECT_EQ(core->state(), UIAnimStatus::IsHide);
}

// A null target makes each of the four helpers log one line and return before it creates a tween,
// hence 4 matches and no active tween.
TEST_F(UIAnimationTest, StaticHelpersWithoutTargetLogAndDoNothing) {
  LogCapture log;
  UIAnimation::DoScale(nullptr, 2, 1, 0, true);
  UIAnimation::DoRotateZ(nullptr, 90, 1, 0, {});
  UIAnimation::DoMoveZ(nullptr, 0, 1, 1, 0, false, {});
  UIAnimation::DoAlpha(nullptr, 0, 1, 1, 0, false, {});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[UIAnimation] DoScale: "));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[UIAnimation] DoRotateZ: "));
  EXPECT_EQ(log.Count(" NULL"), 4u);
  EXPECT_EQ(engine::Tween::ActiveCount(), 0);
}

TEST_F(UIAnimationTest, StaticHelpersReverseAndFinish) {
  engine::Image* image = MakeImage("img", canvas);
  engine::Transform* t = image->transform();
  int done = 0;
  // The last argument asks for the way back as well: scale from 1 up to 2 and down to 1 again,
  // after a 0.2 s delay.
  UIAnimation::DoScale(t, 2, 1, 0.2f, true);
  UIAnimation::DoAlpha(image, 0.2f, 1, 1, 0, true, [&] { ++done; });
  // The start value is applied within the call, before the first step.
  EXPECT_FLOAT_EQ(image->alpha(), 0.2f);
  float peakScale = 0, peakAlpha = 0, scaleAtDelay = 0;
  for (int i = 0; i < 90; ++i) {
    Engine::Step(kFrame);
    if (i == 10) scaleAtDelay = t->localScale().x;
    // The helpers end where they began, so the end values alone could not tell a full run from no
    // movement. The peaks prove the turning point was reached.
    peakScale = std::max(peakScale, t->localScale().x);
    peakAlpha = std::max(peakAlpha, image->alpha());
  }
  EXPECT_FLOAT_EQ(scaleAtDelay, 1) << "waits its delay";
  EXPECT_NEAR(peakScale, 2, 1e-4);
  EXPECT_NEAR(peakAlpha, 1, 1e-4);
  EXPECT_FLOAT_EQ(t->localScale().x, 1);
  EXPECT_FLOAT_EQ(image->alpha(), 0.2f);
  // The callback runs once for the whole trip, not once for each direction.
  EXPECT_EQ(done, 1);
}

TEST_F(UIAnimationTest, NumberCountsUpAndEndsOnTheFormattedTotal) {
  engine::Text* text = MakeRect("score", canvas)->gameObject()->AddComponent<engine::Text>();
  std::vector<std::string> shown;
  bool done = false;
  UIAnimation::DoNumber(text, 0, 50, "+{0} coins", [&] { done = true; });
  // The count starts as a bare number; the format is seen in the final text.
  EXPECT_EQ(text->text(), "0");
  // Stops at the step that completes the count, so the clock read below gives its duration. The 60
  // steps are just an upper limit.
  for (int i = 0; i < 60 && !done; ++i) {
    Engine::Step(kFrame);
    if (shown.empty() || shown.back() != text->text()) shown.push_back(text->text());
  }
  EXPECT_TRUE(done);
  EXPECT_EQ(text->text(), "+50 coins");
  // More than three different texts mean the number really counted and did not jump from 0 to the
  // total.
  EXPECT_GT(shown.size(), 3u);
  // 50 × 0.01 = 0.5 s, inside the 0.25 to 1.5 s bounds.
  EXPECT_NEAR(Time::unscaledTime(), 2 * kFrame + 0.5, 2 * kFrame);
}

}  // namespace
}  // namespace panels_test
