// Instantiate: what a clone sees when it wakes, assets and lists of references in cloned fields,
// and failures that leave nothing behind.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/registry.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {

// An asset type for these tests: "Known/..." paths load, anything else is missing.
struct Swatch {
  std::string path;
};
template <>
struct AssetCodec<Swatch> {
  // The path is the only thing that identifies a Swatch outside the program. One built without a
  // path, like `made` in the sharing test, cannot be found again through Load.
  static std::string PathOf(const Swatch& s) { return s.path; }
  static std::shared_ptr<Swatch> Load(const std::string& path) {
    // rfind with position 0 can match only at the start, so this is a prefix test: "Known/Red"
    // loads and "Nowhere/Blue" gives null, which the broken prefab below relies on.
    if (path.rfind("Known/", 0) != 0) return nullptr;
    // Nothing is cached: two loads of one path give two objects. Comparing pointers in the sharing
    // test therefore tells a shared asset from one loaded again.
    return std::make_shared<Swatch>(Swatch{path});
  }
};

namespace {

class Placed : public Component {
 public:
  // The starting values match none of the placements the test expects, so an Awake that never ran
  // fails the checks.
  Vector3 positionAtAwake{-1, -1, -1};
  float rotationAtAwake = -1;
  void Awake() override {
    // Stored during Awake because a clone that woke first and was moved afterwards would look
    // right to a caller that only reads the transform later.
    positionAtAwake = transform()->position();
    rotationAtAwake = transform()->eulerAngles().z;
  }
};
ENGINE_COMPONENT(Placed);

class Painter : public Component {
 public:
  std::shared_ptr<Swatch> swatch;
  std::vector<std::shared_ptr<Swatch>> palette;
  std::vector<Handle<Component>> targets;
  Handle<GameObject> prefab;
  // The names are also the keys of a data file, as "swatch" in Broken.json shows, so renaming one
  // here means changing the JSON too.
  void VisitFields(FieldVisitor& v) override {
    v("swatch", swatch);
    v("palette", palette);
    v("targets", targets);
    v("prefab", prefab);
  }
};
ENGINE_COMPONENT(Painter);

// Has no ENGINE_COMPONENT line, unlike the two components above. Registering it would take away
// the failure that AFailedCloneLeavesNothingBehind needs.
class Unlisted : public Component {};

class Clones : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    assets_ = dataDir() / "assets";
    std::filesystem::create_directories(assets_);
    AssetFiles::SetRoot(assets_);
  }
  void TearDown() override {
    // The root is static and outlives the test, so it is cleared before the base class deletes the
    // folder it points into.
    AssetFiles::SetRoot({});
    EngineTest::TearDown();
  }
  std::filesystem::path assets_;
};

TEST_F(Clones, AwakeOfACloneSeesItsFinalPlacement) {
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->SetPosition({10, 0, 0});
  holder->transform()->SetLocalEulerAngles({0, 0, 30});
  GameObject* original = GameObject::Create("original", holder->transform());
  original->transform()->SetLocalPosition({1, 0, 0});
  original->AddComponent<Placed>();
  // The holder's 30 degree turn carries the local (1, 0, 0) to about (0.866, 0.5, 0), so the world
  // position is about (10.866, 0.5, 0).
  Vector3 world = original->transform()->position();

  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({0, 5, 0});
  // Without a parent the clone keeps the world placement even though worldPositionStays is false.
  // Under the parent at (0, 5, 0), keeping the local (1, 0, 0) gives (1, 5, 0), and the rotation
  // is 0 because the 30 degrees belonged to the holder.
  struct Case {
    const char* name;
    Transform* parent;
    bool worldPositionStays;
    Vector3 expected;
    float rotation;
  } cases[] = {
      {"no parent", nullptr, false, world, 30},
      {"parent, world placement kept", parent->transform(), true, world, 30},
      {"parent, local placement kept", parent->transform(), false, Vector3{1, 5, 0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* copy = Object::Instantiate(original, c.parent, c.worldPositionStays);
    ASSERT_NE(copy, nullptr);
    auto* placed = copy->GetComponent<Placed>();
    Vector3 now = copy->transform()->position();
    EXPECT_NEAR(now.x, c.expected.x, 1e-4);
    EXPECT_NEAR(now.y, c.expected.y, 1e-4);
    EXPECT_NEAR(placed->positionAtAwake.x, c.expected.x, 1e-4);
    EXPECT_NEAR(placed->positionAtAwake.y, c.expected.y, 1e-4);
    EXPECT_NEAR(placed->rotationAtAwake, c.rotation, 1e-3);
  }
}

TEST_F(Clones, CloneSharesAssetsAndRemapsListsOfReferences) {
  std::filesystem::create_directories(assets_ / "Things");
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // when Prefabs::Load reads it.
  std::ofstream(assets_ / "Things" / "Dot.json") << R"({"name": "Dot"})";
  GameObject* original = GameObject::Create("original");
  GameObject* child = GameObject::Create("child", original->transform());
  GameObject* outside = GameObject::Create("outside");
  auto* painter = original->AddComponent<Painter>();
  auto made = std::make_shared<Swatch>();  // made at run time: no path
  auto loaded = AssetCodec<Swatch>::Load("Known/Red");
  painter->swatch = made;
  painter->palette = {loaded, nullptr, made};
  // One reference of each kind: into the cloned tree, null, outside the tree, and to the component
  // itself. The first and last must point into the copy, the null stays null, and the outside one
  // is kept.
  painter->targets = {child->transform(), nullptr, outside->transform(), painter};
  painter->prefab = Prefabs::Load("Things/Dot");
  // Without this check the later comparison of the two prefab handles could pass with both null.
  ASSERT_TRUE(painter->prefab);

  LogCapture log;
  GameObject* copy = Object::Instantiate(original);
  ASSERT_NE(copy, nullptr) << (log.Lines().empty() ? "" : log.Lines().back().text);
  auto* cloned = copy->GetComponent<Painter>();
  EXPECT_EQ(cloned->swatch, made) << "the clone refers to the same asset";
  ASSERT_EQ(cloned->palette.size(), 3u);
  EXPECT_EQ(cloned->palette[0], loaded);
  EXPECT_EQ(cloned->palette[1], nullptr);
  EXPECT_EQ(cloned->palette[2], made);
  ASSERT_EQ(cloned->targets.size(), 4u);
  EXPECT_EQ(cloned->targets[0].get(), copy->transform()->Find("child"));
  EXPECT_FALSE(cloned->targets[1]);
  EXPECT_EQ(cloned->targets[2].get(), outside->transform());
  EXPECT_EQ(cloned->targets[3].get(), cloned);
  EXPECT_EQ(cloned->prefab.get(), painter->prefab.get());

  // Cloning the clone shows that its fields are as complete as the original's: the pathless asset
  // is still shared, and the self reference moves on to the newest copy.
  GameObject* again = Object::Instantiate(copy);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetComponent<Painter>()->swatch, made);
  EXPECT_EQ(again->GetComponent<Painter>()->targets[3].get(), again->GetComponent<Painter>());
}

TEST_F(Clones, AFailedCloneLeavesNothingBehind) {
  GameObject* original = GameObject::Create("original");
  GameObject::Create("child", original->transform())->AddComponent<Unlisted>();
  // Counted once the originals exist. No Engine::Step follows, so a half-built copy must be out of
  // the count by the time Instantiate returns, not at the end of a frame.
  size_t before = Object::LiveCount();
  LogCapture log;
  EXPECT_EQ(Object::Instantiate(original), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot clone \"original\""));
  EXPECT_EQ(Object::LiveCount(), before);

  // An asset field whose asset a data file names but that cannot be found.
  std::ofstream(assets_ / "Broken.json") << R"({"name": "B", "children": [{"name": "C"}],
      "components": [{"type": "Painter", "swatch": "Nowhere/Blue"}]})";
  EXPECT_EQ(Prefabs::Load("Broken"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing asset \"Nowhere/Blue\""));
  EXPECT_EQ(Object::LiveCount(), before);
}

}  // namespace
}  // namespace engine
