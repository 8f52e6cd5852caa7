// The scene renderer drawing headless: what shows where, checked by sampling pixels.

#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/assets/resources.h"
#include "engine/render2d/line_renderer.h"
#include "engine/render2d/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/text.h"
#include "tests/engine/backends/render_fixture.h"

namespace engine::testing {
namespace {

// Builds small scenes of sprites, lines, canvases and animated figures, draws them offscreen and
// compares sampled pixels with the expected colours. A test sets up objects, calls Frame() to step
// the engine and render, then reads the target; a later change to a component is looked for only
// after another drawing. World probes go through the main camera, canvas probes through
// CanvasPoint, and a black pixel means that nothing was drawn there. Near() compares red, green
// and blue within a tolerance and ignores alpha. A few tests also count the textures and text
// lines that the scene renderer keeps between frames.
const Color kRed = Color::red(), kBlue = Color::blue(), kGreen = Color::green(), kBlack = Color::black(), kWhite = Color::white();

// The path serves as both object name and resource path. It has no extension: "Art/Split" finds
// the SVG and "Art/White" the PNG that the fixture wrote.
SpriteRenderer* MakeSprite(const std::string& path, Vector3 position, Color color = Color::white(), int order = 0) {
  GameObject* go = GameObject::Create(path);
  go->transform()->SetPosition(position);
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->SetSprite(Resources::LoadSprite(path));
  sr->SetColor(color);
  sr->SetSortingOrder(order);
  return sr;
}

TEST_F(RenderTest, SpritesShowUprightAndMirrorAboutTheirPivot) {
  struct Case {
    bool flipY;
    Color top, bottom;
  };
  for (const Case& c : {Case{false, kRed, kBlue}, Case{true, kBlue, kRed}}) {
    SCOPED_TRACE(c.flipY);
    SpriteRenderer* sr = MakeSprite("Art/Split", {1, 2, 0});
    // The picture is centred on its position, so flipping swaps the halves while the square stays
    // where it is; the two black probes hold for both cases.
    sr->SetFlipY(c.flipY);
    Frame();
    // The sprite is one unit square around (1, 2).
    EXPECT_TRUE(Near(AtWorld({1, 2.25f, 0}), c.top));
    EXPECT_TRUE(Near(AtWorld({1, 1.75f, 0}), c.bottom));
    // The top edge is at 2.5 and the right edge at 1.5, so these two probes lie 0.2 units outside.
    EXPECT_TRUE(Near(AtWorld({1, 2.7f, 0}), kBlack));
    EXPECT_TRUE(Near(AtWorld({1.7f, 2, 0}), kBlack));
    // Without this the sprite of the first round would still be drawn at the same place in the
    // second.
    Object::DestroyImmediate(sr->gameObject());
  }
}

TEST_F(RenderTest, SpritesFollowTheirTransformAndTint) {
  SpriteRenderer* sr = MakeSprite("Art/White", {-2, -1, 0}, kGreen);
  // 0.8 wide and 0.4 tall before the turn, so afterwards the sprite spans x -2.2 to -1.8 and y
  // -1.4 to -0.6. The two probes below would swap results if the rotation were ignored.
  sr->transform()->SetLocalScale({0.8f, 0.4f, 1});
  sr->transform()->SetLocalEulerAngles({0, 0, 90});
  Frame();
  EXPECT_TRUE(Near(AtWorld({-2, -1, 0}), kGreen));
  // Turned a quarter: tall, not wide.
  EXPECT_TRUE(Near(AtWorld({-2, -1.25f, 0}), kGreen));
  EXPECT_TRUE(Near(AtWorld({-2.25f, -1, 0}), kBlack));
}

TEST_F(RenderTest, MagnifiedSpritesStayWholeWhenTurned) {
  SpriteRenderer* sr = MakeSprite("Art/Split", {0, 0, 0});
  sr->transform()->SetLocalScale({4, 4, 1});  // 100 pixels of picture on 192 of screen
  Frame();
  // One probe near each corner of the 4-unit square, so a part that went missing would be noticed.
  EXPECT_TRUE(Near(AtWorld({-1.5f, 1.5f, 0}), kRed));
  EXPECT_TRUE(Near(AtWorld({1.5f, 1.5f, 0}), kRed));
  EXPECT_TRUE(Near(AtWorld({-1.5f, -1.5f, 0}), kBlue));
  EXPECT_TRUE(Near(AtWorld({1.5f, -1.5f, 0}), kBlue));
  // A quarter turn counter-clockwise: the upper half goes to the left.
  sr->transform()->SetLocalEulerAngles({0, 0, 90});
  Frame();
  EXPECT_TRUE(Near(AtWorld({-1.5f, 1.5f, 0}), kRed));
  EXPECT_TRUE(Near(AtWorld({-1.5f, -1.5f, 0}), kRed));
  EXPECT_TRUE(Near(AtWorld({1.5f, -1.5f, 0}), kBlue));
  // The flip acts in the sprite's own axes, before the turn. On screen, left and right therefore
  // change places, not top and bottom.
  sr->SetFlipY(true);
  Frame();
  EXPECT_TRUE(Near(AtWorld({-1.5f, -1.5f, 0}), kBlue));
  EXPECT_TRUE(Near(AtWorld({1.5f, 1.5f, 0}), kRed));
}

// The half width is 0.25, and the probes fall just inside or outside that distance from the path.
// Beside the first segment, 0.2 is inside and 0.35 outside.
TEST_F(RenderTest, ThickLinesHaveRoundJoinsAndCaps) {
  auto* line = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
  line->SetPositions({{-2, -2, 0}, {0, -2, 0}, {0, 0, 0}});
  line->SetStartWidth(0.5f);  // 24 pixels
  line->SetEndWidth(0.5f);
  line->SetStartColor(kRed);
  line->SetEndColor(kRed);
  Frame();
  EXPECT_TRUE(Near(AtWorld({-1, -2, 0}), kRed));
  EXPECT_TRUE(Near(AtWorld({-1, -2.2f, 0}), kRed));
  EXPECT_TRUE(Near(AtWorld({-1, -2.35f, 0}), kBlack));
  EXPECT_TRUE(Near(AtWorld({0, -1, 0}), kRed));
  // Caps: past the start within the half width, but not in the square's corner.
  EXPECT_TRUE(Near(AtWorld({-2.2f, -2, 0}), kRed));
  // This point is 0.2 off in both axes, 0.283 from the end point: outside a round cap, inside a
  // square one.
  EXPECT_TRUE(Near(AtWorld({-2.2f, -2.2f, 0}), kBlack));
  // The join's outer corner is round.
  EXPECT_TRUE(Near(AtWorld({0.15f, -2.15f, 0}), kRed));
  // 0.22 off in both axes is 0.311 from the joint, beyond the radius; the probe before it, at
  // 0.212, is within.
  EXPECT_TRUE(Near(AtWorld({0.22f, -2.22f, 0}), kBlack));
}

// Width and colour are interpolated along the 4-unit line. At x = -1.8, 5% of the way, the width
// is 0.145, so 0.3 to the side is empty; at x = 1.8 it is 0.955, and the same offset is covered.
TEST_F(RenderTest, LineWidthAndColourRunFromStartToEnd) {
  auto* line = GameObject::Create("Stroke")->AddComponent<LineRenderer>();
  line->SetPositions({{-2, 0, 0}, {2, 0, 0}});
  line->SetStartWidth(0.1f);
  line->SetEndWidth(1.0f);
  line->SetStartColor(kRed);
  line->SetEndColor(kBlue);
  Frame();
  const Color nearStart = AtWorld({-1.8f, 0, 0}), nearEnd = AtWorld({1.8f, 0, 0});
  // The colour here is already a slight mix, about 0.95 red, so a lower bound is used instead of
  // an exact match.
  EXPECT_GT(nearStart.r, 0.8f);
  EXPECT_GT(nearEnd.b, 0.8f);
  EXPECT_TRUE(Near(AtWorld({-1.8f, 0.3f, 0}), kBlack));
  EXPECT_GT(AtWorld({1.8f, 0.3f, 0}).b, 0.8f);
}

// Three sprites share one spot, so only the last one drawn is visible. Red and blue tie at order
// 1, and the tie goes to the one later in the hierarchy.
TEST_F(RenderTest, SortingOrderFirstThenHierarchyOrder) {
  SpriteRenderer* first = MakeSprite("Art/White", {0, 0, 0}, kRed, 1);
  MakeSprite("Art/White", {0, 0, 0}, kGreen, 0);
  SpriteRenderer* last = MakeSprite("Art/White", {0, 0, 0}, kBlue, 1);
  Frame();
  EXPECT_TRUE(Near(AtWorld({0, 0, 0}), kBlue));
  // Blue now sorts below green's 0, which leaves red on top.
  last->SetSortingOrder(-1);
  Frame();
  EXPECT_TRUE(Near(AtWorld({0, 0, 0}), kRed));
  // Hierarchy order, not creation order: the first one, moved under a newer object, now comes last.
  last->SetSortingOrder(1);
  first->transform()->SetParent(GameObject::Create("Newer")->transform());
  Frame();
  EXPECT_TRUE(Near(AtWorld({0, 0, 0}), kRed));
}

// Covers the two ways of hiding separately: a disabled component on an active object, and an
// enabled component on an inactive object. They stand a unit apart so that neither can mask the
// other.
TEST_F(RenderTest, InactiveAndDisabledThingsAreNotDrawn) {
  SpriteRenderer* off = MakeSprite("Art/White", {0, 0, 0}, kRed);
  off->SetEnabled(false);
  MakeSprite("Art/White", {1, 0, 0}, kRed)->gameObject()->SetActive(false);
  Frame();
  EXPECT_TRUE(Near(AtWorld({0, 0, 0}), kBlack));
  EXPECT_TRUE(Near(AtWorld({1, 0, 0}), kBlack));
}

TEST_F(RenderTest, OverlayCanvasesDrawOverTheWorldBySortingOrder) {
  // Its order of 100 is higher than both canvases', yet overlay canvases are drawn after the whole
  // world, so the number does not count against them.
  MakeSprite("Art/White", {0, 0, 0}, kWhite, 100);
  // Created before the lower canvas, so hierarchy order alone would put green on top; blue at the
  // centre shows that the sorting order decides.
  Canvas* high = MakeCanvas("High", 2);
  Canvas* low = MakeCanvas("Low", 1);
  MakeImage("Blue", high, {0, 0}, {200, 200}, kBlue);
  MakeImage("Green", low, {0, 0}, {400, 400}, kGreen);
  Frame();
  EXPECT_TRUE(Near(At(CanvasPoint({0, 0})), kBlue));
  // 150 units are 37.5 pixels from the centre: past the blue image's half size of 25, within the
  // green one's 50.
  EXPECT_TRUE(Near(At(CanvasPoint({150, 0})), kGreen));
  high->SetSortingOrder(0);
  Frame();
  EXPECT_TRUE(Near(At(CanvasPoint({0, 0})), kGreen));
}

// Unlike an overlay, a canvas in camera mode takes its place by sorting order among the sprites:
// here 5, between red at 0 and blue at 10.
TEST_F(RenderTest, CameraCanvasesSortAmongWorldRenderers) {
  Canvas* canvas = MakeCanvas("World UI", 5);
  canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
  MakeImage("Panel", canvas, {0, 0}, {400, 400}, kGreen);
  MakeSprite("Art/White", {0, 0, 0}, kRed, 0);
  MakeSprite("Art/White", {1, 0, 0}, kBlue, 10);
  Frame();
  // The panel (100 pixels square at the centre) hides the red sprite; the blue one covers the right.
  EXPECT_TRUE(Near(AtWorld({0, 0, 0}), kGreen));
  // 37.5 pixels to the left is beyond the red sprite's half size of 24, so this shows the panel
  // itself.
  EXPECT_TRUE(Near(At(CanvasPoint({-150, 0})), kGreen));
  // The blue sprite covers 24 to 72 pixels right of the centre and the panel ends at 50; at 40
  // they overlap and the higher order wins.
  EXPECT_TRUE(Near(At(CanvasPoint({0, 0}) + Vector2{40, 0}), kBlue));
}

TEST_F(RenderTest, FilledImagesShowTheirFillAmount) {
  Canvas* canvas = MakeCanvas("Canvas");
  // The bar spans x -200 to 200; half of it, filled from the left, ends at 0, between the two
  // probes.
  Image* bar = MakeImage("Bar", canvas, {0, 400}, {400, 200}, kBlue);
  bar->SetType(Image::Type::Filled);
  bar->SetFillMethod(Image::FillMethod::Horizontal);
  bar->SetFillAmount(0.5f);
  Image* dial = MakeImage("Dial", canvas, {0, -400}, {400, 400}, kGreen);
  dial->SetType(Image::Type::Filled);
  dial->SetFillMethod(Image::FillMethod::Radial360);
  dial->SetFillOrigin(0);  // from the bottom
  dial->SetFillAmount(0.25f);
  Frame();
  EXPECT_TRUE(Near(At(CanvasPoint({-100, 400})), kBlue));
  EXPECT_TRUE(Near(At(CanvasPoint({100, 400})), kBlack));
  // A quarter clockwise from the bottom: the lower left quarter.
  EXPECT_TRUE(Near(At(CanvasPoint({-100, -500})), kGreen));
  EXPECT_TRUE(Near(At(CanvasPoint({100, -500})), kBlack));
  EXPECT_TRUE(Near(At(CanvasPoint({-100, -300})), kBlack));
  // Same origin and amount, other direction: the quarter moves from the lower left to the lower
  // right.
  dial->SetFillClockwise(false);
  Frame();
  EXPECT_TRUE(Near(At(CanvasPoint({100, -500})), kGreen));
  EXPECT_TRUE(Near(At(CanvasPoint({-100, -500})), kBlack));
}

TEST_F(RenderTest, ImagesShowTheirSpriteAndKeepItsShapeWhenAsked) {
  Canvas* canvas = MakeCanvas("Canvas");
  // The rect is twice as wide as it is tall while the picture is square. It is first stretched, so
  // x = 350 is covered; with the aspect kept it ends at x = 200.
  Image* image = MakeImage("Picture", canvas, {0, 0}, {800, 400}, kWhite);
  image->SetSprite(Resources::LoadSprite("Art/Split"));
  Frame();
  EXPECT_TRUE(Near(At(CanvasPoint({350, 100})), kRed));
  EXPECT_TRUE(Near(At(CanvasPoint({350, -100})), kBlue));
  image->SetPreserveAspect(true);  // a square of 400 in the middle
  Frame();
  EXPECT_TRUE(Near(At(CanvasPoint({150, 100})), kRed));
  EXPECT_TRUE(Near(At(CanvasPoint({350, 100})), kBlack));
}

// The group's alpha reaches the child image, whose own colour is opaque: white at 0.5 over black
// gives mid grey.
TEST_F(RenderTest, CanvasGroupsFadeAndMasksClip) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* faded = MakeRect("Faded", canvas, {0, 400}, {400, 400});
  faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  MakeImage("Inner", faded, {0, 0}, {400, 400}, kWhite);
  RectTransform* window = MakeRect("Window", canvas, {0, -400}, {200, 200});
  window->gameObject()->AddComponent<RectMask2D>();
  MakeImage("Content", window, {0, 0}, {800, 800}, kRed);
  Frame();
  EXPECT_TRUE(Near(At(CanvasPoint({0, 400})), Color(0.5f, 0.5f, 0.5f)));
  EXPECT_TRUE(Near(At(CanvasPoint({0, -400})), kRed));
  // The window is 50 pixels wide and tall and its content 200. At 40 pixels from the centre the
  // content would show if it were not clipped at 25.
  EXPECT_TRUE(Near(At(CanvasPoint({0, -400}) + Vector2{0, 40}), kBlack));
  EXPECT_TRUE(Near(At(CanvasPoint({0, -400}) + Vector2{40, 0}), kBlack));
}

TEST_F(RenderTest, RawImagesShowTheTexturePartAndItsNewPixels) {
  // Quarters from the lower left: red, green; above them blue, white.
  auto texture = std::make_shared<Texture2D>(20, 20);
  // Row 0 is the bottom of the texture, so y < 10 fills the lower two quarters.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) texture->SetPixel(x, y, y < 10 ? (x < 10 ? kRed : kGreen) : (x < 10 ? kBlue : kWhite));
  }
  Canvas* canvas = MakeCanvas("Canvas");
  RawImage* raw = MakeRect("Raw", canvas, {0, 0}, {400, 400})->gameObject()->AddComponent<RawImage>();
  raw->SetTexture(texture);
  Frame();
  EXPECT_TRUE(Near(At(CanvasPoint({-100, -100})), kRed));
  EXPECT_TRUE(Near(At(CanvasPoint({100, -100})), kGreen));
  EXPECT_TRUE(Near(At(CanvasPoint({-100, 100})), kBlue));
  EXPECT_TRUE(Near(At(CanvasPoint({100, 100})), kWhite));
  // Given as x, y, width, height in fractions of the texture: the lower right quarter, all green,
  // stretches over the whole rect, so the corner that was blue turns green.
  raw->SetUvRect({0.5f, 0, 0.5f, 0.5f});
  Frame();
  EXPECT_TRUE(Near(At(CanvasPoint({-100, 100})), kGreen));
  // New pixels (a downloaded picture) replace the uploaded copy.
  WriteImage(*assets / "New.png", 2, 2, [](int, int) { return Color::yellow(); });
  ASSERT_TRUE(texture->LoadImage(ReadFile(*assets / "New.png")));
  raw->SetUvRect({0, 0, 1, 1});
  Frame();
  EXPECT_TRUE(Near(At(CanvasPoint({-100, -100})), Color::yellow(), 0.1f));
  // The new pixels must reuse the entry of the same texture object, not add a second one beside
  // the old copy.
  EXPECT_EQ(target->scene().textures().size(), 1u);
}

TEST_F(RenderTest, TextsShowWhereTheirAlignmentPutsThem) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* box = MakeRect("Label", canvas, {0, 0}, {1000, 400});
  Text* text = box->gameObject()->AddComponent<Text>();
  text->SetText("Héllo");
  text->SetFontSize(120);  // 30 pixels
  text->SetColor(kGreen);
  // The ink's horizontal centre, in pixels from the box's centre.
  auto inkCentre = [&] {
    double sum = 0;
    int count = 0;
    const Vector2 c = CanvasPoint({0, 0});
    for (int y = static_cast<int>(c.y) - 50; y <= static_cast<int>(c.y) + 50; ++y) {
      for (int x = static_cast<int>(c.x) - 125; x <= static_cast<int>(c.x) + 125; ++x) {
        const Color p = target->GetPixel(x, y);
        if (p.g > 0.5f) {
          sum += x - c.x;
          ++count;
        }
        // The text must be drawn in its own colour alone, with no red or blue fringes.
        EXPECT_LT(p.r + p.b, 0.1f);
      }
    }
    EXPECT_GT(count, 30);
    // The expectation above does not end the test, so a blank frame still gets here and must not
    // divide by zero.
    return count ? sum / count : 0.0;
  };
  text->SetAlignment(TextAnchor::MiddleLeft);
  Frame();
  EXPECT_LT(inkCentre(), -60);
  text->SetAlignment(TextAnchor::MiddleCenter);
  Frame();
  EXPECT_NEAR(inkCentre(), 0, 10);
  text->SetAlignment(TextAnchor::MiddleRight);
  Frame();
  EXPECT_GT(inkCentre(), 60);
}

TEST_F(RenderTest, LongTextsWrapInsideTheirBox) {
  Canvas* canvas = MakeCanvas("Canvas");
  RectTransform* box = MakeRect("Label", canvas, {0, 0}, {400, 800});
  Text* text = box->gameObject()->AddComponent<Text>();
  text->SetText("one two three four five six");
  text->SetFontSize(80);
  text->SetAlignment(TextAnchor::UpperLeft);
  Frame();
  // Nothing beyond the box's right edge (50 pixels from the centre), several lines inside.
  const Vector2 c = CanvasPoint({0, 0});
  // Counts ink pixels past the right edge, and the pixel rows that hold any ink. The scan runs on
  // to the screen's edge so that an unwrapped line would be caught.
  int outside = 0, rows = 0;
  for (int y = static_cast<int>(c.y) - 100; y <= static_cast<int>(c.y) + 100; ++y) {
    bool ink = false;
    for (int x = static_cast<int>(c.x) - 50; x < kWidth; ++x) {
      if (target->GetPixel(x, y).g > 0.5f) {
        ink = true;
        // The edge is at 50; the 6 extra pixels are slack for letters that reach slightly over it.
        if (x > c.x + 56) ++outside;
      }
    }
    rows += ink ? 1 : 0;
  }
  EXPECT_EQ(outside, 0);
  // The font is 20 pixels high, so a single line could not put ink on more than 40 rows.
  EXPECT_GT(rows, 40);
}

TEST_F(RenderTest, TextLinesNoLongerShownAreDropped) {
  Canvas* canvas = MakeCanvas("Canvas");
  Text* text = MakeRect("Counter", canvas, {0, 0}, {400, 100})->gameObject()->AddComponent<Text>();
  // Shows 200 different strings, one a frame. Keeping a drawing of each would end at 200; the
  // bound below leaves room for some old lines to linger.
  for (int i = 0; i < 200; ++i) {
    text->SetText(std::to_string(i));
    Frame();
  }
  EXPECT_LE(target->scene().texts().size(), 130u);
}

TEST_F(RenderTest, TexturesOfGoneSpritesAreReleased) {
  auto texture = std::make_shared<Texture2D>(4, 4);
  auto sprite = Sprite::Create(texture, {0, 0, 4, 4});
  // Two renderers with the same sprite need just one uploaded texture.
  for (int i = 0; i < 2; ++i) {
    auto* sr = GameObject::Create("Copy")->AddComponent<SpriteRenderer>();
    sr->SetSprite(sprite);
  }
  Frame();
  EXPECT_EQ(target->scene().textures().size(), 1u);
  for (auto* sr : Object::FindObjectsOfType<SpriteRenderer>()) Object::DestroyImmediate(sr->gameObject());
  // The test's own references have to go as well as the objects, or the texture would still be
  // alive when Sweep() runs.
  sprite.reset();
  texture.reset();
  target->scene().textures().Sweep();
  EXPECT_EQ(target->scene().textures().size(), 0u);
}

// Art whose pixels left memory while nothing drew it loses its drawing copy too; art still drawn
// keeps it and shows the same.
TEST_F(RenderTest, CopiesOfArtNoLongerDrawnGoWithItsPixels) {
  auto* shown = GameObject::Create("Shown")->AddComponent<SpriteRenderer>();
  shown->SetSprite(Resources::Load<Sprite>("Art/Split"));
  auto* hidden = GameObject::Create("Hidden")->AddComponent<SpriteRenderer>();
  hidden->SetSprite(Resources::Load<Sprite>("Art/White"));
  hidden->transform()->SetPosition({2, 0, 0});
  Frame();
  // Both pictures have just been drawn, so this sweep must keep both.
  target->scene().textures().Sweep();
  ASSERT_EQ(target->scene().textures().size(), 2u);
  const Color top = AtWorld({0, 0.25f, 0});

  // Hidden before the pixels are released and the next frame runs, so that frame draws only the
  // other picture. Both lose their pixels, which leaves being drawn as the difference between
  // them.
  hidden->gameObject()->SetActive(false);
  hidden->sprite()->texture()->ReleasePixels();
  shown->sprite()->texture()->ReleasePixels();
  Frame();
  target->scene().textures().Sweep();
  EXPECT_EQ(target->scene().textures().size(), 1u) << "the hidden art's copy goes";
  // Compared exactly, not with Near(): the kept copy has to give the very same pixel.
  EXPECT_EQ(AtWorld({0, 0.25f, 0}), top);

  hidden->gameObject()->SetActive(true);
  Frame();
  EXPECT_EQ(target->scene().textures().size(), 2u);
  EXPECT_EQ(AtWorld({2, 0, 0}), Color::white()) << "drawn again from its file";
}

TEST_F(RenderTest, AnimatedFiguresShowTheirCurrentFrame) {
  WriteText(*assets / "Anim/Figure.json",
            R"({"animations": [{"name": "idle", "frames": [{"sprite": "Art/White", "duration": 0.5}, {"sprite": "Art/Split", "duration": 0.5}]}]})");
  GameObject* world = GameObject::Create("Figure");
  world->transform()->SetPosition({-1, 0, 0});
  world->transform()->SetLocalScale({2, 2, 1});
  auto* figure = world->AddComponent<SkeletonAnimation>();
  figure->skeletonData = SkeletonData::Load("Anim/Figure");
  figure->animationState().SetAnimation(0, "idle", true);
  Canvas* canvas = MakeCanvas("Canvas");
  // The 10 x 10 rect only places the figure. It does not bound it, since the figure still shows 10
  // pixels from the centre, where the rect reaches 1.25.
  auto* ui = MakeRect("UiFigure", canvas, {0, -600}, {10, 10})->gameObject()->AddComponent<SkeletonGraphic>();
  // The data is shared by both figures, but each has its own animation state and must be started
  // separately.
  ui->skeletonData = figure->skeletonData;
  ui->color = kGreen;
  ui->animationState().SetAnimation(0, "idle", true);
  Frame();
  EXPECT_TRUE(Near(AtWorld({-1, 0.5f, 0}), kWhite));
  // On a canvas a sprite pixel is a canvas unit: 100 units, 25 pixels.
  EXPECT_TRUE(Near(At(CanvasPoint({0, -600}) + Vector2{0, 10}), kGreen));
  EXPECT_TRUE(Near(At(CanvasPoint({0, -600}) + Vector2{0, 16}), kBlack));
  // The first frame lasts 0.5 s. With the 1/60 s already played the clock is at about 0.617 s,
  // inside the second one.
  Engine::Advance(0.6f);
  target->Render();
  EXPECT_TRUE(Near(AtWorld({-1, 0.5f, 0}), kRed));
  EXPECT_TRUE(Near(AtWorld({-1, -0.5f, 0}), kBlue));
  EXPECT_TRUE(Near(At(CanvasPoint({0, -600}) + Vector2{0, 10}), kBlack));  // red tinted green
}

// A figure on an object with a sprite renderer takes over that renderer's place and sorting order.
// The green sprite at order 5 shows through whenever the pair is below it or invisible.
TEST_F(RenderTest, FiguresBesideASpriteRendererShowInItsPlace) {
  WriteText(*assets / "Anim/Figure.json", R"({"animations": [{"name": "1", "frames": [{"sprite": "Art/Split", "duration": 0.5}]}]})");
  MakeSprite("Art/White", {0, 0, 0}, kGreen, 5);
  SpriteRenderer* sr = MakeSprite("Art/White", {0, 0, 0}, kWhite, 1);
  auto* figure = sr->gameObject()->AddComponent<SkeletonAnimation>();
  figure->skeletonData = SkeletonData::Load("Anim/Figure");
  Frame();
  EXPECT_TRUE(Near(AtWorld({0, 0.25f, 0}), kGreen));  // under the order-5 sprite
  sr->SetSortingOrder(6);
  Frame();
  EXPECT_TRUE(Near(AtWorld({0, 0.25f, 0}), kWhite));  // not playing yet: the renderer's sprite
  figure->animationState().SetAnimation(0, "1", true);
  Frame();
  EXPECT_TRUE(Near(AtWorld({0, 0.25f, 0}), kRed));
  EXPECT_TRUE(Near(AtWorld({0, -0.25f, 0}), kBlue));
  // An invisible figure still replaces the renderer's sprite: green shows from below, and white
  // does not come back.
  figure->color = Color(1, 1, 1, 0);
  Frame();
  EXPECT_TRUE(Near(AtWorld({0, 0.25f, 0}), kGreen));  // faded out
}

TEST_F(RenderTest, FramesSaveAsPng) {
  MakeSprite("Art/Split", {0, 0, 0});
  Frame();
  std::string error;
  const auto file = dataDir() / "frame.png";
  ASSERT_TRUE(target->SavePng(file, error)) << error;
  auto image = Texture2D::Decode(ReadFile(file), error);
  ASSERT_NE(image, nullptr) << error;
  EXPECT_EQ(image->width(), kWidth);
  EXPECT_EQ(image->height(), kHeight);
  // The screen position serves unchanged as the pixel position in the decoded file, so finding red
  // here also shows that the picture was not saved upside down.
  const Vector2 top = ScreenOf({0, 0.25f, 0});
  EXPECT_TRUE(Near(image->GetPixel(static_cast<int>(top.x), static_cast<int>(top.y)), kRed));
  // The folder does not exist; saving must fail and name the path instead of creating it.
  EXPECT_FALSE(target->SavePng(dataDir() / "missing-folder" / "frame.png", error));
  EXPECT_NE(error.find("missing-folder"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing
