#pragma once
// A 270 x 480 offscreen target over a temporary assets folder with a few pictures, a main camera
// showing 10 world units top to bottom (48 pixels a unit), and pixel checks.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backends/offscreen_target.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render2d/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {

// An SVG whose upper half is red and lower half blue.
inline constexpr const char* kSplitSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">"
    "<rect x=\"0\" y=\"0\" width=\"100\" height=\"50\" fill=\"#ff0000\"/>"
    "<rect x=\"0\" y=\"50\" width=\"100\" height=\"50\" fill=\"#0000ff\"/></svg>";

class RenderTest : public EngineTest {
 protected:
  static constexpr int kWidth = 270, kHeight = 480;

  void SetUp() override {
    EngineTest::SetUp();
    assets = std::make_unique<TempAssets>();
    WriteText(*assets / "Art/Split.svg", kSplitSvg);
    WriteImage(*assets / "Art/White.png", 100, 100, [](int, int) { return Color::white(); });
    std::string error;
    target = OffscreenTarget::Create(kWidth, kHeight, error);
    ASSERT_NE(target, nullptr) << error;
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
  }
  void TearDown() override {
    target.reset();
    EngineTest::TearDown();
    assets.reset();
  }

  // One frame (canvases fit, figures advance), then a drawing.
  void Frame(float dt = 1.0f / 60.0f) {
    Engine::Step(dt);
    target->Render();
  }

  Vector2 ScreenOf(Vector3 world) const { return camera->WorldToScreenPoint(world); }
  Color At(Vector2 screen) const { return target->GetPixel(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
  Color AtWorld(Vector3 world) const { return At(ScreenOf(world)); }

  static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto* c = GameObject::CreateWith<RectTransform>(name)->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
  }
  // A rect of `size` canvas units at `position` from its parent's centre; the reference resolution
  // 1080 x 1920 on 270 x 480 pixels makes a canvas unit a quarter pixel.
  static RectTransform* MakeRect(const std::string& name, Component* parent, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }
  static Image* MakeImage(const std::string& name, Component* parent, Vector2 position, Vector2 size, Color color) {
    Image* image = MakeRect(name, parent, position, size)->gameObject()->AddComponent<Image>();
    image->SetColor(color);
    return image;
  }
  // The screen pixel of a canvas point given from the screen centre.
  static Vector2 CanvasPoint(Vector2 fromCentre) { return Vector2{kWidth / 2.0f, kHeight / 2.0f} + fromCentre * 0.25f; }

  std::unique_ptr<TempAssets> assets;
  std::unique_ptr<OffscreenTarget> target;
  Camera* camera = nullptr;
};

inline ::testing::AssertionResult Near(Color actual, Color expected, float tolerance = 0.06f) {
  const bool ok = std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
                  std::abs(actual.b - expected.b) <= tolerance;
  if (ok) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ") expected (" << expected.r
                                       << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace engine::testing
