/*
 * Checks how anchors, pivot, offsets and canvas scale turn into rectangles, and that layouts
 * survive reparenting, screen changes, data files and cloning. Each test builds elements under the
 * fixture's canvas, sets layout values and compares the result with rectangles worked out by hand.
 * World rectangles on the overlay canvas are in screen pixels with y pointing up, while local ones
 * are in canvas units around the element's own pivot. A new screen size reaches the canvas only
 * with the next frame or a forced canvas update.
 */
#include <gtest/gtest.h>

#include "engine/core/prefab.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// The x and y are those of the lower left corner. The tolerance is a hundredth of a unit, to
// absorb float rounding from scaling.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.width, want.width, 0.01f);
  EXPECT_NEAR(got.height, want.height, 0.01f);
}

// The table fills these by position, and all five have the same type, so a change of order would
// compile and quietly mix up the values.
struct Layout {
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
};

// The expected rectangle is a plain function pointer, so the lambdas in the table cannot capture;
// the screen size and scale come in as arguments.
struct RectCase {
  const char* name;
  Layout layout;
  // Expected world rectangle as a function of the screen size and the canvas scale.
  Rect (*expected)(float screenW, float screenH, float scale);
};

class RectMaths : public UiTest {};

TEST_F(RectMaths, WorldRectFollowsAnchorsPivotAndCanvasScale) {
  // Sizes and offsets scale with the canvas, anchors follow the real screen. For the right edge
  // case, a pivot of 2 on a 50-unit width puts the left edge 2 * 50 = 100 units inside the screen
  // edge. For the bottom strip, a width delta of -40 leaves 20 units on each side.
  const RectCase cases[] = {
      {"centred, moved", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {200, 100}},
       [](float w, float h, float s) { return Rect{w / 2 + (100 - 100) * s, h / 2 + (50 - 50) * s, 200 * s, 100 * s}; }},
      {"top-left corner, pivot top-left", {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 40}},
       [](float, float h, float s) { return Rect{10 * s, h - 60 * s, 100 * s, 40 * s}; }},
      {"stretched over the whole canvas", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
       [](float w, float h, float) { return Rect{0, 0, w, h}; }},
      {"bottom strip with side margins", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 100}},
       [](float w, float, float s) { return Rect{20 * s, 0, w - 40 * s, 100 * s}; }},
      {"right edge, pivot outside the rectangle", {{1, 0.5f}, {1, 0.5f}, {2, 0.5f}, {0, 0}, {50, 50}},
       [](float w, float h, float s) { return Rect{w - 100 * s, h / 2 - 25 * s, 50 * s, 50 * s}; }},
  };
  struct Screenful {
    int w, h;
    float match, scale;
  };
  // Match 0 scales by width against 1080 and match 1 by height against 1920: 540 / 1080 = 0.5 and
  // 2400 / 1920 = 1.25.
  const Screenful screens[] = {{1080, 1920, 0, 1}, {540, 960, 0, 0.5f}, {1080, 2400, 0, 1}, {1080, 2400, 1, 1.25f}};
  for (const auto& screen : screens) {
    Screen::SetSize(screen.w, screen.h);
    canvas->SetMatchWidthOrHeight(screen.match);
    // No frame runs in this loop, so the new size and match have to be applied by force before the
    // scale is read.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->scaleFactor(), screen.scale, 1e-5f);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + std::to_string(screen.w) + "x" + std::to_string(screen.h));
      RectTransform* rt = MakeRect(c.name, canvas);
      rt->SetAnchorMin(c.layout.anchorMin);
      rt->SetAnchorMax(c.layout.anchorMax);
      rt->SetPivot(c.layout.pivot);
      rt->SetAnchoredPosition(c.layout.anchoredPosition);
      rt->SetSizeDelta(c.layout.sizeDelta);
      ExpectRect(rt->worldRect(), c.expected(static_cast<float>(screen.w), static_cast<float>(screen.h), screen.scale));
      // A plain Destroy would wait for the end of a frame, which never comes inside this loop.
      Object::DestroyImmediate(rt->gameObject());
    }
  }
}

TEST_F(RectMaths, CanvasRectIsTheScreenInCanvasUnits) {
  Screen::SetSize(1080, 2160);
  Frames(1);
  auto* root = canvas->rectTransform();
  // The local rectangle is measured from the pivot in the middle, hence the negative corner; the
  // world one starts at the screen's lower left.
  ExpectRect(root->rect(), {-540, -1080, 1080, 2160});
  ExpectRect(root->worldRect(), {0, 0, 1080, 2160});
  // UIManager's ratio comes from here: 2160 / 1080.
  EXPECT_FLOAT_EQ(root->rect().height / root->rect().width, 2.0f);
}

TEST_F(RectMaths, NestedElementsAndOffsets) {
  RectTransform* panel = MakeRect("panel", canvas, {0, 0}, {400, 200});
  RectTransform* child = MakeRect("child", panel);
  child->SetAnchorMin({1, 1});
  child->SetAnchorMax({1, 1});
  child->SetPivot({1, 1});
  child->SetSizeDelta({50, 20});
  // The panel's upper right corner is at 740, 1060. The child's pivot sits on it, so its own size
  // is subtracted, giving 690, 1040.
  ExpectRect(child->worldRect(), {540 + 200 - 50, 960 + 100 - 20, 50, 20});

  // The parent's size change carries the child along.
  panel->SetSizeDelta({600, 200});
  ExpectRect(child->worldRect(), {540 + 300 - 50, 960 + 100 - 20, 50, 20});

  RectTransform* fill = MakeRect("fill", panel);
  fill->SetAnchorMin({0, 0});
  fill->SetAnchorMax({1, 1});
  // Offsets are distances from the anchors, so a positive minimum and a negative maximum shrink
  // the element inside its parent.
  fill->SetOffsetMin({10, 10});
  fill->SetOffsetMax({-10, -30});
  // The panel is now 600x200, so the size is 600 - 20 by 200 - 40. The corner is half of that from
  // the fill's own centre, not from the panel's.
  ExpectRect(fill->rect(), {-290, -80, 580, 160});
  EXPECT_EQ(fill->offsetMin(), (Vector2{10, 10}));
  EXPECT_EQ(fill->offsetMax(), (Vector2{-10, -30}));
  // The anchors still stretch over 600 units, so reaching a width of 100 takes a size delta of
  // -500.
  fill->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_FLOAT_EQ(fill->rect().width, 100);

  // Rotation and scale count in the hit area.
  panel->SetLocalEulerAngles({0, 0, 90});
  // After a quarter turn the 600x200 panel is 200 wide and 600 high, so a point 290 above the
  // centre is inside and one 290 to the right is not.
  EXPECT_TRUE(panel->ContainsWorldPoint({540, 960 + 290}));
  EXPECT_FALSE(panel->ContainsWorldPoint({540 + 290, 960}));
}

TEST_F(RectMaths, ReparentingKeepsLayoutOrWorldPlace) {
  RectTransform* left = MakeRect("left", canvas, {-300, 0}, {200, 200});
  RectTransform* right = MakeRect("right", canvas, {300, 0}, {400, 400});
  RectTransform* item = MakeRect("item", left, {10, 0}, {20, 20});
  EXPECT_NEAR(item->position().x, 540 - 300 + 10, 0.01f);

  item->SetParent(right, false);  // layout kept: same offset from the new parent's anchor
  EXPECT_EQ(item->anchoredPosition(), (Vector2{10, 0}));
  // Keeping the layout moves the item on screen, from 250 to 850.
  EXPECT_NEAR(item->position().x, 540 + 300 + 10, 0.01f);

  item->SetParent(left, true);  // world place kept: the anchored position follows
  EXPECT_NEAR(item->position().x, 540 + 300 + 10, 0.01f);
  // The left parent's centre is at 240, so staying at 850 needs an anchored position of 850 - 240
  // = 610.
  EXPECT_NEAR(item->anchoredPosition().x, 610, 0.01f);

  item->SetPosition({100, 200, 0});
  EXPECT_NEAR(item->anchoredPosition().x, 100 - 240, 0.01f);
  EXPECT_NEAR(item->anchoredPosition().y, 200 - 960, 0.01f);
}

TEST_F(RectMaths, ScreenResizeRefitsTheCanvasOnTheNextFrame) {
  RectTransform* bar = MakeRect("bar", canvas);
  bar->SetAnchorMin({0, 1});
  bar->SetAnchorMax({1, 1});
  bar->SetPivot({0.5f, 1});
  bar->SetSizeDelta({0, 100});
  Screen::SetSize(720, 1600);
  Frames(1);
  // The canvas scales by width, so the 100-unit bar is about 66.7 pixels high and still touches
  // the top edge.
  float s = 720.0f / 1080;
  ExpectRect(bar->worldRect(), {0, 1600 - 100 * s, 720, 100 * s});
}

TEST_F(RectMaths, CameraCanvasFillsTheCameraView) {
  // The view is a camera position and half its visible height. At z -10, a plane distance of 10
  // puts the canvas at z 0.
  Canvas::SetCameraViewSource([] { return CanvasCameraView{{1, 2, -10}, 5}; });
  canvas->SetPlaneDistance(10);
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  auto corners = canvas->rectTransform()->GetWorldCorners();
  // Half the height times the aspect ratio: 5 * 1080 / 1920 = 2.8125. Corner 0 is the lower left
  // and corner 2 the upper right.
  float halfWidth = 5.0f * 1080 / 1920;
  EXPECT_NEAR(corners[0].x, 1 - halfWidth, 1e-4f);
  EXPECT_NEAR(corners[0].y, 2 - 5, 1e-4f);
  EXPECT_NEAR(corners[2].x, 1 + halfWidth, 1e-4f);
  EXPECT_NEAR(corners[2].y, 2 + 5, 1e-4f);
  EXPECT_NEAR(corners[0].z, 0, 1e-4f);

  // The pointer still finds elements by screen position.
  Image* img = MakeImage("img", canvas, {0, 0}, {100, 100});
  EXPECT_EQ(TopAt({540, 960}), img->gameObject());
  // The image reaches 50 pixels to each side, so 60 misses it, although the canvas itself now lies
  // in world units.
  EXPECT_EQ(TopAt({540 + 60, 960}), nullptr);
}

TEST_F(RectMaths, DataFilesAndClonesKeepTheLayout) {
  Json tree = Json::parse(R"({
    "name": "Panel",
    "transform": {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                  "anchoredPosition": [10, -20], "sizeDelta": [300, 100]},
    "components": [{"type": "Image", "color": [1, 0, 0, 0.5], "raycastTarget": false, "imageType": 3, "fillAmount": 2}],
    "children": [{"name": "Label",
                  "transform": {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                  "components": [{"type": "Text", "text": "LEVEL 1", "fontSize": 40}]}]
  })");
  GameObject* panel = Prefabs::Build(tree, canvas->transform(), "test");
  ASSERT_NE(panel, nullptr);
  // The cast proves that the data's transform type was honoured and that the panel did not get a
  // plain Transform.
  auto* rt = dynamic_cast<RectTransform*>(panel->transform());
  ASSERT_NE(rt, nullptr);
  // The top edge is 20 below the screen's and the height is 100, so the lower edge is at 1920 -
  // 120 = 1800.
  ExpectRect(rt->worldRect(), {10, 1920 - 120, 300, 100});
  auto* label = dynamic_cast<RectTransform*>(panel->transform()->GetChild(0));
  ASSERT_NE(label, nullptr);
  // The label gives no pivot or position. Stretched anchors and a zero size delta are enough to
  // make it fill the panel.
  ExpectRect(label->worldRect(), {10, 1920 - 120, 300, 100});

  GameObject* copy = Object::Instantiate(panel, canvas->transform(), false);
  auto* copyRt = dynamic_cast<RectTransform*>(copy->transform());
  ASSERT_NE(copyRt, nullptr);
  EXPECT_EQ(copyRt->anchorMin(), (Vector2{0, 1}));
  EXPECT_EQ(copyRt->sizeDelta(), (Vector2{300, 100}));
  ExpectRect(copyRt->worldRect(), rt->worldRect());
  // Read from the copy, so these values must have survived both the parsing and the cloning.
  Image* image = copy->GetComponent<Image>();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->color(), (Color{1, 0, 0, 0.5f}));
  EXPECT_FALSE(image->raycastTarget());
  EXPECT_EQ(image->type(), Image::Type::Filled);
  EXPECT_EQ(image->fillAmount(), 1.0f);  // clamped
}

}  // namespace
}  // namespace engine
