// Decoded images in memory: vector art is rasterised when an active object first shows it, and
// pixels that nothing shows leave memory and come back, the same, when needed again.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/assets/svg_size.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render2d/sprite_renderer.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

TEST(SvgPixelSize, ReadsWholePixelSizesFromTheRootElementOnly) {
  struct Case {
    const char* svg;
    std::optional<std::pair<int, int>> size;
  };
  const Case cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="216" height="384" viewBox="0 0 1080 1920">)", std::pair{216, 384}},
      {"<?xml version=\"1.0\"?>\n<!-- art -->\n<svg\n  height='40px'\n  width='30px'>", std::pair{30, 40}},
      {R"(<svg stroke-width="3" width="12" height="7">)", std::pair{12, 7}},
      {R"(<svg width="50%" height="10">)", std::nullopt},
      {R"(<svg width="10mm" height="10mm">)", std::nullopt},
      {R"(<svg width="10.5" height="10">)", std::nullopt},
      {R"(<svg width="0" height="10">)", std::nullopt},
      {R"(<svg width="10" viewBox="0 0 10 10">)", std::nullopt},
      {R"(<svg viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)", std::nullopt},
      {R"(<svgx width="10" height="10">)", std::nullopt},
      {"not an image", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SvgPixelSize(c.svg), c.size) << c.svg;
}

// The game's art is laid out by the sizes read from the headers: each must be what the decoder makes.
TEST(SvgPixelSize, EveryVectorArtFileOfTheGameRasterisesToTheSizeItsHeaderTells) {
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::filesystem::path(ONELINE_SOURCE_DIR) / "assets")) {
    if (entry.path().extension() != ".svg") continue;
    const auto bytes = testing::ReadFile(entry.path());
    const auto size = SvgPixelSize(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(size) << entry.path() << " tells no whole pixel size";
    std::string error;
    auto decoded = Texture2D::Decode(bytes, error);
    ASSERT_NE(decoded, nullptr) << entry.path() << ": " << error;
    EXPECT_EQ(decoded->width(), size->first) << entry.path();
    EXPECT_EQ(decoded->height(), size->second) << entry.path();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

constexpr const char* kBadge = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
  <rect x="0" y="0" width="10" height="10" fill="#FF0000"/><rect x="10" y="0" width="10" height="10" fill="#0000FF"/></svg>)";

class ImagePixelsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    assets = std::make_unique<testing::TempAssets>();
    testing::WriteText(*assets / "Art/badge.svg", kBadge);
    testing::WriteText(*assets / "Art/badge.svg.meta.json", R"({"pixelsPerUnit": 10})");
  }
  void TearDown() override {
    EngineTest::TearDown();
    assets.reset();
  }
  // An object showing the sprite, active or not.
  static GameObject* Showing(const std::shared_ptr<Sprite>& sprite, bool active) {
    GameObject* go = GameObject::Create("Badge");
    go->AddComponent<SpriteRenderer>()->SetSprite(sprite);
    go->SetActive(active);
    return go;
  }
  static void ExpectBadgePixels(const Texture& texture) {
    EXPECT_EQ(texture.GetPixel(2, 5), Color::red());
    EXPECT_EQ(texture.GetPixel(17, 5), Color::blue());
  }
  std::unique_ptr<testing::TempAssets> assets;
};

TEST_F(ImagePixelsTest, VectorArtIsRasterisedWhenAnActiveObjectFirstShowsIt) {
  testing::WriteText(*assets / "Art/flag.svg", kBadge);
  auto badge = Resources::Load<Sprite>("Art/badge");
  auto flag = Resources::Load<Sprite>("Art/flag");
  ASSERT_TRUE(badge && flag);
  EXPECT_FALSE(badge->texture()->pixelsResident()) << "not rasterised at load";
  EXPECT_EQ(badge->texture()->width(), 20);
  EXPECT_EQ(badge->texture()->height(), 10);
  EXPECT_FLOAT_EQ(badge->bounds().size().x, 2.0f) << "laid out from the header's size";

  Showing(badge, false);
  Showing(flag, true);
  Engine::Step(1.0f / 60);
  EXPECT_FALSE(badge->texture()->pixelsResident()) << "an inactive object shows nothing";
  EXPECT_TRUE(flag->texture()->pixelsResident()) << "ready by the time the frame is drawn";
  ExpectBadgePixels(*flag->texture());
  ExpectBadgePixels(*badge->texture());
}

// Art not shown keeps its pixels within 8 MB, the most recently used first; the rest lets them go,
// and they come back the same when needed.
TEST_F(ImagePixelsTest, PixelsNothingShowsLeaveMemoryBeyondTheBudgetAndComeBackTheSame) {
  // 4 MB each once rasterised.
  const std::string big = R"(<svg xmlns="http://www.w3.org/2000/svg" width="1024" height="1024">
    <rect x="0" y="0" width="512" height="1024" fill="#FF0000"/><rect x="512" y="0" width="512" height="1024" fill="#0000FF"/></svg>)";
  std::vector<std::shared_ptr<Sprite>> art;
  std::vector<GameObject*> shown;
  for (const char* name : {"a", "b", "c"}) {
    testing::WriteText(*assets / ("Art/" + std::string(name) + ".svg"), big);
    art.push_back(Resources::Load<Sprite>(std::string("Art/") + name));
    ASSERT_NE(art.back(), nullptr);
    shown.push_back(Showing(art.back(), false));
  }
  auto resident = [&](size_t i) { return art[i]->texture()->pixelsResident(); };
  // Each shown for one look, in turn.
  for (size_t i = 0; i < art.size(); ++i) {
    shown[i]->SetActive(true);
    Resources::UnloadUnusedAssets();
    EXPECT_TRUE(resident(i));
    shown[i]->SetActive(false);
  }
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(resident(0)) << "the least recently shown goes";
  EXPECT_TRUE(resident(1) && resident(2)) << "8 MB stay";

  const Texture& released = *art[0]->texture();
  const auto revision = released.revision();
  EXPECT_EQ(released.width(), 1024) << "the size stays";
  EXPECT_EQ(released.GetPixel(10, 500), Color::red());
  EXPECT_EQ(released.GetPixel(1000, 500), Color::blue());
  EXPECT_EQ(released.revision(), revision) << "the same picture: nothing to upload again";

  // Read since the last look, as drawing reads: it stays outside the budget, and counts as used then.
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(resident(0) && resident(1) && resident(2));
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(resident(0) && resident(2));
  EXPECT_FALSE(resident(1));

  // An object that shows it again brings it back at the next look.
  shown[1]->SetActive(true);
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(resident(1));
}

// Pixels made or written in code are not what a file holds: they stay.
TEST_F(ImagePixelsTest, PixelsMadeOrWrittenInCodeStay) {
  auto made = std::make_shared<Texture2D>(4, 4);
  made->SetPixel(1, 1, Color::red());
  made->ReleasePixels();
  EXPECT_TRUE(made->pixelsResident());
  EXPECT_EQ(made->GetPixel(1, 1), Color::red());

  auto badge = Resources::Load<Texture2D>("Art/badge");
  ASSERT_NE(badge, nullptr);
  badge->SetPixel(2, 5, Color::green());
  Resources::UnloadUnusedAssets();
  badge->ReleasePixels();
  EXPECT_TRUE(badge->pixelsResident());
  EXPECT_EQ(badge->GetPixel(2, 5), Color::green());
}

TEST_F(ImagePixelsTest, ArtThatCannotBeRasterisedShowsTransparentWithALogLine) {
  testing::WriteText(*assets / "Art/broken.svg", R"(<svg width="6" height="3"></svg>)");
  auto texture = Resources::Load<Texture2D>("Art/broken");
  ASSERT_NE(texture, nullptr);
  std::filesystem::remove(*assets / "Art/broken.svg");  // gone before it is first shown
  LogCapture log;
  EXPECT_EQ(texture->pixels().size(), 6u * 3u * 4u);
  EXPECT_EQ(texture->GetPixel(2, 1), Color::clear());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"broken\""));
}

}  // namespace
}  // namespace engine
