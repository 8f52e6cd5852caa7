/*
 * Checks cameras, textures, sprites and lines by the values they report, without asking for a
 * frame to be drawn. Camera tests set the screen size where the result depends on it, then convert
 * points or ask for the main camera. Texture tests feed encoded bytes to the decoder and look at
 * size, pixels and error text. Sprite and line tests compare bounds worked out from pixel sizes,
 * pivots, widths and transforms, and capture the log where a bad argument must be refused with a
 * message.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render2d/camera.h"
#include "engine/render2d/line_renderer.h"
#include "engine/render2d/sprite.h"
#include "engine/render2d/sprite_renderer.h"
#include "engine/render2d/texture.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/render2d/claimed_size_images.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

// Compares by component with a small tolerance, since the values come out of float arithmetic.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class Render2DTest : public EngineTest {
 protected:
  // The size is half the visible height in world units. All cameras get the same object name, so
  // tests tell them apart by tag and state.
  Camera* MakeCamera(Vector3 position, float size, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Main Camera");
    go->SetTag(tag);
    go->transform()->SetPosition(position);
    auto* camera = go->AddComponent<Camera>();
    camera->SetOrthographicSize(size);
    return camera;
  }
};

TEST_F(Render2DTest, ScreenPointsMapToTheOrthographicView) {
  Screen::SetSize(1080, 1920);
  Camera* camera = MakeCamera({1, 2, -10}, 5);
  // Half the view is 5 high and 5 * 1080 / 1920 = 2.8125 wide. Screen z is the distance in front
  // of the camera, so z 9 from a camera at -10 gives world z -1. The point {270, 1440} is a
  // quarter across and three quarters up: x = 1 - 1.40625 and y = 2 + 2.5.
  const float halfWidth = 5.0f * 1080.0f / 1920.0f;
  struct Case {
    Vector3 screen;
    Vector3 world;
  } cases[] = {
      {{540, 960, 9}, {1, 2, -1}},
      {{0, 0, 0}, {1 - halfWidth, -3, -10}},
      {{1080, 1920, 10}, {1 + halfWidth, 7, 0}},
      {{270, 1440, 9}, {1 - halfWidth / 2, 4.5f, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.screen.x) + ", " + std::to_string(c.screen.y));
    ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    // The same pair is used backwards, so the two conversions must be inverses of each other.
    ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
  }
}

TEST_F(Render2DTest, CameraSizeFollowsTheScreenAspect) {
  Screen::SetSize(1080, 2400);
  Camera* camera = MakeCamera({0, 0, -10}, 6.25f);
  EXPECT_FLOAT_EQ(camera->aspect(), 0.45f);
  // The top right corner lies half a view from the centre: 6.25 * 0.45 = 2.8125 across and 6.25
  // up. With z 0 the point stays in the camera's own plane at -10.
  ExpectNear(camera->ScreenToWorldPoint({1080, 2400, 0}), {6.25f * 0.45f, 6.25f, -10});
}

TEST_F(Render2DTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  MakeCamera({}, 5, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* main = MakeCamera({}, 5);
  EXPECT_EQ(Camera::main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Enabled again first, so that the inactive object alone accounts for the next null.
  main->SetEnabled(true);
  main->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

// The main camera is kept known between calls: retagging, switching and destroying cameras
// are seen at once.
TEST_F(Render2DTest, MainCameraFollowsRetaggingAndDestruction) {
  Camera* first = MakeCamera({}, 5);
  Camera* second = MakeCamera({}, 5, "Untagged");
  EXPECT_EQ(Camera::main(), first);
  first->gameObject()->SetTag("Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  second->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), second);
  // Both cameras now carry the tag. The first wins because it was enabled earlier, although it was
  // tagged later.
  first->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), first) << "enabled first";
  // The object goes without an engine step, so the very next lookup must already have let go of
  // it.
  Object::DestroyImmediate(first->gameObject());
  EXPECT_EQ(Camera::main(), second);
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  second->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::main(), second);
}

TEST_F(Render2DTest, DecodedImagesKeepSizeColoursAndRowOrder) {
  testing::TempAssets assets;
  // Top row red, bottom row blue in the file.
  testing::WriteImage(assets / "a.png", 3, 2, [](int, int y) { return y == 0 ? Color::red() : Color::blue(); });
  std::string error;
  // The writer counts rows from the top and GetPixel from the bottom, so row 0 of this file, which
  // is two pixels high, is read back at y = 1.
  auto texture = Texture2D::Decode(testing::ReadFile(assets / "a.png"), error);
  ASSERT_NE(texture, nullptr) << error;
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  // Four bytes a pixel: 3 * 2 * 4 = 24.
  EXPECT_EQ(texture->pixels().size(), 3u * 2u * 4u);
  EXPECT_EQ(texture->GetPixel(2, 1), Color::red());  // y counts from the bottom
  EXPECT_EQ(texture->GetPixel(0, 0), Color::blue());
  // x = 3 is one past the last column; reading outside the picture gives clear instead of failing.
  EXPECT_EQ(texture->GetPixel(3, 0), Color::clear());

  // JPEG coding is lossy, so the size is compared here and not the colours.
  testing::WriteImage(assets / "b.jpg", 8, 4, [](int, int) { return Color::white(); }, true);
  auto jpeg = Texture2D::Decode(testing::ReadFile(assets / "b.jpg"), error);
  ASSERT_NE(jpeg, nullptr) << error;
  EXPECT_EQ(jpeg->width(), 8);
  EXPECT_EQ(jpeg->height(), 4);

  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='5'><rect width='4' height='5' fill='#00ff00'/></svg>";
  // Passes a view of the string's bytes without copying them, so svg has to outlive the call.
  auto vector = Texture2D::Decode({reinterpret_cast<const std::uint8_t*>(svg.data()), svg.size()}, error);
  ASSERT_NE(vector, nullptr) << error;
  EXPECT_EQ(vector->width(), 4);
  EXPECT_EQ(vector->height(), 5);
  EXPECT_EQ(vector->GetPixel(1, 1), Color::green());
}

TEST_F(Render2DTest, BytesThatAreNoImageLeaveTheTextureAlone) {
  Texture2D texture(2, 2);
  const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  std::string error;
  EXPECT_FALSE(texture.LoadImage(garbage, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(texture.width(), 2);
  EXPECT_EQ(texture.height(), 2);
  // Empty input is refused as well, also through the overload that takes no error string. Decode
  // reports the same failure as a null texture.
  EXPECT_FALSE(texture.LoadImage({}));
  EXPECT_EQ(Texture2D::Decode({}, error), nullptr);
}

TEST_F(Render2DTest, PicturesBeyondTheSideLimitAreRefusedByTheirHeaderBeforeDecoding) {
  testing::TempAssets assets;
  const auto white = [](int, int) { return Color::white(); };
  // One pixel over the limit, which is 4096 as the expected "4097x1" shows; edge.png lies exactly
  // on it and must load.
  testing::WriteImage(assets / "wide.png", Texture2D::kMaxSide + 1, 1, white);
  testing::WriteImage(assets / "tall.jpg", 1, Texture2D::kMaxSide + 1, white, true);
  testing::WriteImage(assets / "edge.png", Texture2D::kMaxSide, 1, white);
  std::vector<std::uint8_t> cut = testing::PngClaiming(16, 16);
  // Twenty bytes are the 8 of the signature, 4 of chunk length, 4 of chunk type and 4 of width, so
  // the cut falls just before the height.
  cut.resize(20);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;  // "" when it decodes
  };
  // The claimed sizes come with next to no image data, so an error that names the size shows that
  // the header was judged before any pixels were decoded.
  const std::vector<Case> cases = {
      {"png header of 16000 a side", testing::PngClaiming(16000, 16000), "16000x16000"},
      {"png header of 30000 a side", testing::PngClaiming(30000, 30000), "30000x30000"},
      {"jpeg header of 30000 a side", testing::JpegClaiming(30000, 30000), "30000x30000"},
      {"one pixel too wide", testing::ReadFile(assets / "wide.png"), "4097x1"},
      {"one pixel too tall (jpeg)", testing::ReadFile(assets / "tall.jpg"), "1x4097"},
      {"png cut inside its header", cut, "declares no size"},
      {"png of no width", testing::PngClaiming(0, 16), "declares no size"},
      {"at the limit", testing::ReadFile(assets / "edge.png"), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new 2 x 2 texture for each case, so that an unchanged size afterwards shows that the
    // refused load touched nothing.
    Texture2D texture(2, 2);
    std::string error;
    const bool loaded = texture.LoadImage(c.bytes, error);
    if (*c.error == 0) {
      ASSERT_TRUE(loaded) << error;
      EXPECT_EQ(texture.width(), Texture2D::kMaxSide);
      continue;
    }
    EXPECT_FALSE(loaded);
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.pixels().size(), 2u * 2u * 4u);
  }
}

TEST_F(Render2DTest, SpriteBoundsFollowRectPivotAndPixelsPerUnit) {
  auto texture = std::make_shared<Texture2D>(256, 128);
  struct Case {
    Rect rect;
    Vector2 pivot;
    float ppu;
    Vector3 center, size;
  } cases[] = {
      {{0, 0, 256, 128}, {0.5f, 0.5f}, 100, {0, 0, 0}, {2.56f, 1.28f, 0}},
      {{0, 0, 256, 128}, {0, 0}, 128, {1, 0.5f, 0}, {2, 1, 0}},
      {{64, 0, 100, 50}, {1, 1}, 50, {-1, -0.5f, 0}, {2, 1, 0}},
  };
  // Size is the rect divided by pixels per unit, and the centre is (0.5 - pivot) times that size.
  // In the third case 100 x 50 at 50 gives 2 x 1, and pivot {1, 1} puts the centre at {-1, -0.5};
  // the rect's own x of 64 has no effect.
  for (const auto& c : cases) {
    auto sprite = Sprite::Create(texture, c.rect, c.pivot, c.ppu);
    ASSERT_NE(sprite, nullptr);
    ExpectNear(sprite->bounds().center, c.center);
    ExpectNear(sprite->bounds().size(), c.size);
  }
  LogCapture log;
  // Three refusals, each with a log line: a rect reaching x = 300 in a texture 256 wide, no
  // texture, and zero pixels per unit.
  EXPECT_EQ(Sprite::Create(texture, {200, 0, 100, 10}), nullptr);
  EXPECT_EQ(Sprite::Create(nullptr, {0, 0, 1, 1}), nullptr);
  EXPECT_EQ(Sprite::Create(texture, {0, 0, 1, 1}, {0.5f, 0.5f}, 0), nullptr);
  EXPECT_EQ(log.Count("[Sprite] Create"), 3u);
}

TEST_F(Render2DTest, SpriteRendererBoundsAreInWorldSpace) {
  auto texture = std::make_shared<Texture2D>(200, 100);
  GameObject* go = GameObject::Create("Picture");
  auto* renderer = go->AddComponent<SpriteRenderer>();
  go->transform()->SetPosition({3, 4, 1});
  // Without a sprite the bounds shrink to a point at the object's position.
  ExpectNear(renderer->bounds().center, {3, 4, 1});
  ExpectNear(renderer->bounds().size(), {0, 0, 0});

  // 200 x 100 pixels at 100 per unit make 2 x 1 units, reaching right and up from the pivot in the
  // lower left corner.
  renderer->SetSprite(Sprite::Create(texture, {0, 0, 200, 100}, {0, 0}, 100));
  ExpectNear(renderer->bounds().min(), {3, 4, 1});
  ExpectNear(renderer->bounds().max(), {5, 5, 1});

  renderer->SetFlipX(true);  // mirrored about the pivot
  ExpectNear(renderer->bounds().min(), {1, 4, 1});
  ExpectNear(renderer->bounds().max(), {3, 5, 1});
  renderer->SetFlipX(false);

  go->transform()->SetLocalScale({2, 3, 1});
  // Scaling makes the picture 4 x 3, and the quarter turn swaps the sides: its width runs up from
  // y 4 to 8 and its height runs left from x 3 to 0.
  go->transform()->SetLocalEulerAngles({0, 0, 90});
  ExpectNear(renderer->bounds().min(), {0, 4, 1});
  ExpectNear(renderer->bounds().max(), {3, 8, 1});
}

TEST_F(Render2DTest, LinePointsGrowSetAndReadBack) {
  GameObject* go = GameObject::Create("Line");
  auto* line = go->AddComponent<LineRenderer>();
  EXPECT_EQ(line->positionCount(), 2);
  line->SetPosition(0, {1, 1, 0});
  // Growing keeps the points already set and puts the new one at the origin.
  line->SetPositionCount(3);
  EXPECT_EQ(line->GetPosition(2), Vector3(0, 0, 0));
  line->SetPosition(2, {4, -2, 0});
  EXPECT_EQ(line->GetPosition(0), Vector3(1, 1, 0));
  EXPECT_EQ(line->GetPosition(2), Vector3(4, -2, 0));

  LogCapture log;
  // A write past the end is dropped and a read before the start gives a zero vector; both log a
  // message, hence the count of two.
  line->SetPosition(3, {9, 9, 9});
  EXPECT_EQ(line->GetPosition(-1), Vector3());
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(log.Count("out of bounds"), 2u);

  // Replaces the whole list: had the old third point {4, -2, 0} stayed, the bounds below would
  // reach it. They are padded by half the larger width, 0.4 / 2 = 0.2.
  line->SetPositions({{0, 0, 0}, {2, 1, 0}});
  line->SetStartWidth(0.2f);
  line->SetEndWidth(0.4f);
  ExpectNear(line->bounds().min(), {-0.2f, -0.2f, 0});
  ExpectNear(line->bounds().max(), {2.2f, 1.2f, 0});

  go->transform()->SetPosition({10, 0, 0});
  // Points start out in world space and ignore the object's position; once that is off, the same
  // point is moved by 10 to x = 12.
  EXPECT_EQ(line->WorldPosition(1), Vector3(2, 1, 0));
  line->SetUseWorldSpace(false);
  EXPECT_EQ(line->WorldPosition(1), Vector3(12, 1, 0));
  // A negative count is taken as zero.
  line->SetPositionCount(-1);
  EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
}  // namespace engine
