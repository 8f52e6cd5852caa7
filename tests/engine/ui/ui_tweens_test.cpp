/*
 * Checks the tween shortcuts for UI elements against a clock stepped by hand. The first test walks
 * a table: a case starts a one-second tween and returns a reader, and the loop advances half a
 * second twice and compares what the reader sees. Positions and alphas are packed into a Color, so
 * one set of comparisons serves all cases. The second test covers unscaled time, killing by target
 * and destroying a target in mid-tween.
 */
#include "engine/ui/ui_tweens.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

class UiTweensTest : public testing::UiTest {};

// Each shortcut runs linearly over 1 s: checked halfway and at the end.
TEST_F(UiTweensTest, EachShortcutMovesItsValueHalfwayAndArrives) {
  using Reader = std::function<Color()>;
  struct Case {
    const char* name;
    // Starts the tween on an element at anchored (10, 20) and returns a reader of up to four values.
    std::function<Reader(RectTransform*)> start;
    Color half;
    Color end;
  };
  auto anchored = [](RectTransform* r) -> Reader {
    return [r] { return Color(r->anchoredPosition().x, r->anchoredPosition().y, 0, 0); };
  };
  auto colour = [](Graphic* g) -> Reader { return [g] { return g->color(); }; };
  const Case cases[] = {
      {"anchor pos", [&](RectTransform* r) { DOAnchorPos(r, {30, -20}, 1).SetEase(Ease::Linear); return anchored(r); },
       {20, 0, 0, 0}, {30, -20, 0, 0}},
      {"anchor x", [&](RectTransform* r) { DOAnchorPosX(r, 0, 1).SetEase(Ease::Linear); return anchored(r); },
       {5, 20, 0, 0}, {0, 20, 0, 0}},
      {"anchor y", [&](RectTransform* r) { DOAnchorPosY(r, 40, 1).SetEase(Ease::Linear); return anchored(r); },
       {10, 30, 0, 0}, {10, 40, 0, 0}},
      {"group fade",
       [](RectTransform* r) -> Reader {
         auto* g = r->gameObject()->AddComponent<CanvasGroup>();
         DOFade(g, 0, 1).SetEase(Ease::Linear);
         return [g] { return Color(g->alpha(), 0, 0, 0); };
       },
       {0.5f, 0, 0, 0}, {0, 0, 0, 0}},
      {"image fade",
       [&](RectTransform* r) {
         auto* g = r->gameObject()->AddComponent<Image>();
         DOFade(g, 0, 1).SetEase(Ease::Linear);
         return colour(g);
       },
       {1, 1, 1, 0.5f}, {1, 1, 1, 0}},
      {"text colour",
       [&](RectTransform* r) {
         // The expected halfway colour relies on the text starting opaque white: red, green and
         // alpha fall from 1 to 0.5 while blue stays at 1.
         auto* g = r->gameObject()->AddComponent<Text>();
         DOColor(g, Color(0, 0, 1, 0), 1).SetEase(Ease::Linear);
         return colour(g);
       },
       {0.5f, 0.5f, 1, 0.5f}, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform* r = MakeRect(c.name, canvas, {10, 20});
    Reader read = c.start(r);
    // Steps of 0.125 s are exact in binary, so four of them add up to 0.5 s without rounding.
    Engine::Advance(0.5f, 0.125f);
    Color half = read();
    EXPECT_NEAR(half.r, c.half.r, 1e-4);
    EXPECT_NEAR(half.g, c.half.g, 1e-4);
    EXPECT_NEAR(half.b, c.half.b, 1e-4);
    EXPECT_NEAR(half.a, c.half.a, 1e-4);
    Engine::Advance(0.5f, 0.125f);
    EXPECT_EQ(read(), c.end);
    EXPECT_EQ(Tween::ActiveCount(), 0);
  }
}

TEST_F(UiTweensTest, KillByElementAndUnscaledTime) {
  RectTransform* r = MakeRect("panel", canvas);
  auto* group = r->gameObject()->AddComponent<CanvasGroup>();
  Time::SetTimeScale(0);
  // With the time scale at 0, a tween on scaled time would stand still and leave alpha at 1.
  DOFade(group, 0, 1).SetUpdate(true).SetEase(Ease::Linear);
  DOAnchorPos(r, {100, 0}, 1).SetUpdate(true);
  Engine::Advance(0.5f, 0.125f);
  EXPECT_NEAR(group->alpha(), 0.5f, 1e-4);
  // Passing true finishes the tween on its way out, so alpha jumps from 0.5 to 0. The target is
  // the group, not its game object, so the position tween on the rect goes on.
  EXPECT_EQ(Tween::Kill(group, true), 1);
  EXPECT_EQ(group->alpha(), 0);
  EXPECT_TRUE(Tween::IsTweening(r));
  Object::DestroyImmediate(r->gameObject());
  Engine::Advance(1, 0.125f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
