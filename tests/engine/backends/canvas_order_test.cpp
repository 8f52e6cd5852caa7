// Canvases drawn and tapped in one order: wherever two canvases overlap, the button whose colour
// shows at a point is the one a tap at that point clicks.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "tests/engine/backends/render_fixture.h"

namespace engine::testing {
namespace {

class CanvasOrderTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  }
  void TearDown() override {
    // Input still scripted is dropped, so no tap carries over into the next test.
    InputScript::Clear();
    RenderTest::TearDown();
  }

  // The click listener keeps a reference to this, so it must stay in place as long as its button
  // can be clicked.
  struct Probe {
    Button* button = nullptr;
    int clicks = 0;
  };
  // A button of that colour covering the canvas centre.
  static void Cover(Canvas* canvas, Color color, Probe& probe) {
    Image* image = MakeImage(canvas->name() + "/button", canvas, {0, 0}, {600, 600}, color);
    probe.button = image->gameObject()->AddComponent<Button>();
    probe.button->onClick().AddListener([&probe] { ++probe.clicks; });
  }
  static Canvas* CameraCanvas(const std::string& name, int order) {
    Canvas* c = MakeCanvas(name, order);
    c->SetRenderMode(RenderMode::ScreenSpaceCamera);
    return c;
  }
};

TEST_F(CanvasOrderTest, TheCanvasDrawnOnTopTakesTheTap) {
  struct Case {
    // The pair is ordered lower first, then upper, whatever order the canvases were created in.
    const char* name;
    // Makes the lower and the upper canvas, in whatever creation order the case needs.
    std::function<std::pair<Canvas*, Canvas*>()> make;
  };
  const Case cases[] = {
      {"an overlay over a camera canvas of a higher sorting order",
       [] {
         // 40 against 20 would put the camera canvas on top if sorting orders were compared across
         // render modes.
         Canvas* hud = CameraCanvas("Hud", 40);
         return std::pair{hud, MakeCanvas("List", 20)};
       }},
      {"the overlay of the higher sorting order",
       [] {
         // The upper canvas is created first, so that creation order alone would give the wrong
         // answer.
         Canvas* upper = MakeCanvas("Upper", 5);
         return std::pair{MakeCanvas("Lower", 3), upper};
       }},
      {"the camera canvas of the higher sorting order",
       [] {
         Canvas* upper = CameraCanvas("Upper", 2);
         return std::pair{CameraCanvas("Lower", 1), upper};
       }},
      {"equal orders: the later root in the hierarchy",
       [] {
         Canvas* lower = MakeCanvas("Lower", 0);
         return std::pair{lower, MakeCanvas("Upper", 0)};
       }},
      {"equal orders: hierarchy order, not creation order",
       [] {
         Canvas* upper = MakeCanvas("Upper", 0);
         Canvas* lower = MakeCanvas("Lower", 0);
         // Moving Upper under a root created last puts it after Lower in the hierarchy, although
         // it was created earlier.
         upper->transform()->SetParent(GameObject::Create("Newer")->transform());
         return std::pair{lower, upper};
       }},
      {"a nested canvas overriding the sorting stays among the camera canvases",
       [] {
         Canvas* hud = CameraCanvas("Hud", 0);
         Canvas* nested = MakeRect("Nested", hud, {0, 0}, {800, 800})->gameObject()->AddComponent<Canvas>();
         nested->SetOverrideSorting(true);
         // Even 500 does not lift the nested canvas above an overlay of order 1, as its root is a
         // camera canvas.
         nested->SetSortingOrder(500);
         return std::pair{nested, MakeCanvas("Overlay", 1)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The canvases are made here, one case at a time, so those of other cases cannot cover the
    // point.
    auto [lowerCanvas, upperCanvas] = c.make();
    Probe lower, upper;
    Cover(lowerCanvas, Color::red(), lower);
    Cover(upperCanvas, Color::blue(), upper);
    Frame();
    // The colour is read before the tap, so drawing and clicking are checked at the same point on
    // the same layout.
    EXPECT_TRUE(Near(At(CanvasPoint({0, 0})), Color::blue())) << "drawn on top";
    InputScript::Tap(CanvasPoint({0, 0}));
    // The click count is read only after some frames, as scripted input is played out while the
    // engine steps.
    Engine::StepFrames(3);
    EXPECT_EQ(upper.clicks, 1) << "tapped";
    EXPECT_EQ(lower.clicks, 0);
    for (Canvas* canvas : {lowerCanvas->rootCanvas(), upperCanvas->rootCanvas()}) {
      // A root canvas can still have a plain parent, such as Newer, so the climb goes on to the
      // topmost object. The two canvases of a case never share one, so nothing is destroyed twice.
      Transform* root = canvas->transform();
      while (root->parent()) root = root->parent();
      // Destroyed at once, while the probes the listeners refer to still exist, and before the
      // next case builds its canvases.
      Object::DestroyImmediate(root->gameObject());
    }
  }
}

}  // namespace
}  // namespace engine::testing
