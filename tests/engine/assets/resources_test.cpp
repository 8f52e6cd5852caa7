/*
 * Checks asset loading by path against real files in a temporary folder: textures, sprites, clips,
 * texts and prefabs, one by one, by folder and asynchronously. The fixture writes a small set of
 * media before each test, and the expected sizes, lengths and collider positions all follow from
 * the numbers used there. Loaded assets are cached, so repeated loads are compared by identity.
 * The unloading tests watch assets through weak pointers and handles, which do not keep them
 * alive, to tell what the cache alone was holding.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/physics2d.h"
#include "engine/render2d/line_renderer.h"
#include "engine/render2d/sprite_renderer.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

using testing::EngineTest;

// A scene component that refers to a template, as a level cache does.
class TemplateHolder : public Component {
 public:
  Handle<GameObject> held;
  std::vector<Handle<Component>> parts;
  // The field names double as JSON keys: Level_4 below fills held from its prefab text. The
  // references visited here are also what the unloading test relies on to keep prefabs loaded.
  void VisitFields(FieldVisitor& v) override {
    v("held", held);
    v("parts", parts);
  }
};
ENGINE_COMPONENT(TemplateHolder);

class ResourcesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    assets = std::make_unique<testing::TempAssets>();
    // 64 x 32 pixels at the 32 pixels per unit set below make a sprite of 2 x 1 units.
    testing::WriteImage(*assets / "Art/hero.png", 64, 32, [](int, int) { return Color::red(); });
    testing::WriteText(*assets / "Art/hero.png.meta.json", R"({"pixelsPerUnit": 32, "pivot": [0, 0]})");
    testing::WriteImage(*assets / "Art/Icons/star.jpg", 8, 8, [](int, int) { return Color::white(); }, true);
    // 8000 frames at 8000 Hz last 1 s, and the 800 frames of Button last 0.1 s.
    testing::WriteFile(*assets / "Sounds/Victory.wav", testing::WavBytes(8000, 1, 16, 8000));
    testing::WriteFile(*assets / "Sounds/Button.wav", testing::WavBytes(8000, 1, 16, 800));
    // A neighbour of another kind, which loading all clips of the folder has to pass over.
    testing::WriteText(*assets / "Sounds/readme.txt", "not a sound");
    testing::WriteText(*assets / "Texts/note.txt", "hello");
    // The wall sits at x = 5 with its box shifted by 1 and 2 units wide, so the box covers x from
    // 5 to 7 and y from -1 to 1 when the level stands at the origin.
    testing::WriteText(*assets / "Level/Level_1.json", R"({
      "name": "Level_1",
      "components": [
        {"type": "SpriteRenderer", "sprite": "Art/hero", "sortingOrder": 3},
        {"type": "AudioSource", "clip": "Sounds/Button", "playOnAwake": true}
      ],
      "children": [
        {"name": "Wall", "tag": "Wall", "transform": {"type": "Transform", "position": [5, 0, 0]},
         "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2], "offset": [1, 0]}]}
      ]})");
  }
  // The engine shuts down while the asset root still points at the temporary folder. Only then is
  // the folder deleted and the earlier root restored.
  void TearDown() override {
    EngineTest::TearDown();
    assets.reset();
  }
  std::unique_ptr<testing::TempAssets> assets;
};

TEST_F(ResourcesTest, EachKindLoadsByPathWithoutExtension) {
  auto texture = Resources::Load<Texture>("Art/hero");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 64);
  EXPECT_EQ(texture->name(), "hero");
  EXPECT_EQ(texture->path(), "Art/hero");

  auto sprite = Resources::Load<Sprite>("Art/hero");
  ASSERT_NE(sprite, nullptr);
  // The sprite shares the cached texture object and does not decode a second one.
  EXPECT_EQ(sprite->texture(), texture);
  EXPECT_EQ(sprite->pixelsPerUnit(), 32);
  EXPECT_EQ(sprite->pivot(), Vector2(0, 0));
  EXPECT_EQ(sprite->bounds().size(), Vector3(2, 1, 0));
  EXPECT_EQ(Resources::Load<Sprite>("Art/Icons/star")->pixelsPerUnit(), 100);  // no import settings

  auto clip = Resources::Load<AudioClip>("Sounds/Victory");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Victory");
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);

  auto text = Resources::Load<TextAsset>("Texts/note");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello");
  EXPECT_EQ(text->bytes().size(), 5u);

  EXPECT_EQ(Resources::Load<Texture>("Art/hero"), texture);  // cached
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/Victory"), clip);
}

TEST_F(ResourcesTest, PrefabsAndTheirComponentsLoadWithTheirAssets) {
  GameObject* prefab = Resources::Load<GameObject>("Level/Level_1");
  ASSERT_NE(prefab, nullptr);
  // Asking for a component type at a prefab's path gives that component of the prefab itself, not
  // of a copy.
  auto* renderer = Resources::Load<SpriteRenderer>("Level/Level_1");
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sprite(), Resources::Load<Sprite>("Art/hero"));
  EXPECT_EQ(renderer->sortingOrder(), 3);

  // (6, 0) is the centre of the wall's box, so a collider active in the prefab would be hit here.
  EXPECT_EQ(Physics2D::OverlapPoint({6, 0}), nullptr);  // the dormant prefab's collider is no area of the scene
  GameObject* level = Object::Instantiate(prefab);
  auto* source = level->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->clip()->name(), "Button");
  EXPECT_TRUE(source->isPlaying());  // play on awake
  // Two steps of 0.1 s take the playhead past the end of the clip.
  Engine::StepFrames(2, 0.1f);
  EXPECT_FALSE(source->isPlaying());  // a 0.1 s clip

  // Just inside the upper right corner (7, 1), so the hit depends on both the size and the offset
  // having been read.
  Collider2D* wall = Physics2D::OverlapPoint({6.9f, 0.9f});
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->transform()->parent(), level->transform());
  EXPECT_TRUE(wall->CompareTag("Wall"));
  EXPECT_TRUE(wall->isTrigger());

  // The prefab exists but has no LineRenderer, which is reported as a warning of its own and not
  // as a missing resource.
  LogCapture log;
  EXPECT_EQ(Resources::Load<LineRenderer>("Level/Level_1"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "has no such component"));
}

TEST_F(ResourcesTest, MissingOrBrokenResourcesAreNullWithALogLine) {
  testing::WriteText(*assets / "Art/broken.png", "not a png");
  // The file carries the RIFF and WAVE marks but no usable chunks, so it is found by path and
  // fails only in decoding.
  testing::WriteText(*assets / "Sounds/broken.wav", "RIFF....WAVEjunk");
  LogCapture log;
  EXPECT_EQ(Resources::Load<Sprite>("Art/missing"), nullptr);
  EXPECT_EQ(Resources::Load<AudioClip>("Texts/note"), nullptr);  // no such kind there
  EXPECT_EQ(Resources::Load<GameObject>("Level/Level_9"), nullptr);
  // A path that climbs out of the assets folder is answered like a missing one.
  EXPECT_EQ(Resources::Load<TextAsset>("../outside"), nullptr);
  // One line for each of the four loads above. Files that exist but do not decode are counted
  // separately below, under another message.
  EXPECT_EQ(log.Count("[Resources] no "), 4u);
  EXPECT_EQ(Resources::Load<Texture>("Art/broken"), nullptr);
  EXPECT_EQ(Resources::Load<AudioClip>("Sounds/broken"), nullptr);
  EXPECT_EQ(log.Count("cannot decode"), 2u);
}

TEST_F(ResourcesTest, LoadAllWalksTheFolderInPathOrder) {
  auto clips = Resources::LoadAll<AudioClip>("Sounds");
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0]->name(), "Button");
  EXPECT_EQ(clips[1]->name(), "Victory");
  auto sprites = Resources::LoadAll<Sprite>("Art");  // subfolders too
  ASSERT_EQ(sprites.size(), 2u);
  // Capitals sort before small letters in byte order, so Icons comes before hero.
  EXPECT_EQ(sprites[0]->path(), "Art/Icons/star");
  EXPECT_EQ(sprites[1]->path(), "Art/hero");
  // The only JSON under Art is hero.png.meta.json.
  EXPECT_EQ(Resources::LoadAll<TextAsset>("Art").size(), 0u);  // import settings are no text assets
  EXPECT_TRUE(Resources::LoadAll<AudioClip>("Nothing").empty());
  EXPECT_EQ(Resources::LoadAll<GameObject>("Level").size(), 1u);
}

TEST_F(ResourcesTest, AsyncLoadsCompleteOnTheNextFrame) {
  auto request = Resources::LoadAsync<AudioClip>("Sounds/Victory");
  // A request for a missing file also completes, with a null asset, so waiting code does not hang.
  auto missing = Resources::LoadAsync<TextAsset>("Texts/none");
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->progress(), 0.0f);
  // Before the frame has run, a null asset says nothing about success; isDone has to be checked
  // first.
  EXPECT_EQ(request->asset(), nullptr);
  Engine::Step(1.0f / 60);
  EXPECT_TRUE(request->isDone());
  EXPECT_EQ(request->progress(), 1.0f);
  EXPECT_EQ(request->asset(), Resources::Load<AudioClip>("Sounds/Victory"));
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset(), nullptr);
}

TEST_F(ResourcesTest, UnloadingDropsOnlyWhatNothingHolds) {
  auto kept = Resources::Load<Sprite>("Art/hero");
  // Held only weakly, so after this line the cache is the sole owner and unloading can free the
  // clip. A shared_ptr here would keep it alive.
  std::weak_ptr<AudioClip> dropped = Resources::Load<AudioClip>("Sounds/Victory");
  std::weak_ptr<Texture2D> keptTexture = Resources::Load<Texture2D>("Art/hero");
  EXPECT_FALSE(dropped.expired());
  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(dropped.expired());
  EXPECT_FALSE(keptTexture.expired());  // the sprite holds it
  EXPECT_EQ(Resources::Load<Sprite>("Art/hero"), kept);
  // The released path is decoded again from its file, so the new clip has its full length.
  auto again = Resources::Load<AudioClip>("Sounds/Victory");
  ASSERT_NE(again, nullptr);
  EXPECT_FLOAT_EQ(again->length(), 1.0f);
}

// A prefab that no field of the scene refers to (directly, through a component inside it, or
// through another prefab in use) is released with its objects, colliders and textures; the
// others stay as they are.
TEST_F(ResourcesTest, UnusedPrefabsAreReleasedWithTheirObjectsCollidersAndTextures) {
  testing::WriteImage(*assets / "Art/moon.png", 16, 16, [](int, int) { return Color::white(); });
  testing::WriteText(*assets / "Level/Level_2.json", R"({
      "name": "Level_2",
      "components": [{"type": "SpriteRenderer", "sprite": "Art/moon"}],
      "children": [{"name": "Wall", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 2]}]}]})");
  testing::WriteText(*assets / "Level/Level_3.json", R"({"name": "Level_3", "children": [{"name": "Hint"}]})");
  testing::WriteText(*assets / "Parts/Star.json", R"({"name": "Star"})");
  testing::WriteText(*assets / "Level/Level_4.json", R"({
      "name": "Level_4", "components": [{"type": "TemplateHolder", "held": {"prefab": "Parts/Star"}}]})");

  GameObject* scene = GameObject::Create("LevelManager");
  auto* holder = scene->AddComponent<TemplateHolder>();
  // Taken after the scene objects exist and before any prefab loads, so the final count shows
  // whether the prefabs and the copy left objects behind.
  const size_t baseline = Object::LiveCount();
  // Handles turn false once their object is destroyed, so they can be tested after unloading,
  // where a raw pointer would dangle.
  Handle<GameObject> one = Resources::Load<GameObject>("Level/Level_1");
  Handle<GameObject> two = Resources::Load<GameObject>("Level/Level_2");
  Handle<GameObject> three = Resources::Load<GameObject>("Level/Level_3");
  Handle<GameObject> four = Resources::Load<GameObject>("Level/Level_4");
  Handle<GameObject> star = Resources::Load<GameObject>("Parts/Star");
  ASSERT_TRUE(one && two && three && four && star);
  std::weak_ptr<Texture2D> moon = Resources::Load<Texture2D>("Art/moon");
  GameObject* played = Object::Instantiate(two.get());  // a copy in the scene holds nothing
  holder->held = one.get();
  // Level_3 is held only through the transform of its child Hint, and Level_4 only through its
  // component. Star has no reference from the scene: it survives because Level_4, itself in use,
  // refers to it.
  holder->parts = {three->transform()->GetChild(0)->gameObject()->transform(), four->GetComponent<TemplateHolder>()};

  Resources::UnloadUnusedAssets();
  EXPECT_TRUE(one && three && four && star) << "held by a field, into the tree, or by a prefab in use";
  // Level_2 was instantiated, but no field points at it, so the template goes while its copy
  // stays.
  EXPECT_FALSE(two);
  EXPECT_FALSE(moon.expired()) << "the copy in the scene still shows it";
  // The copy's wall is centred on the origin. A second hit would mean that a template's collider
  // takes part in the scene.
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 1u) << "the copy's collider only";

  // The copy must go first and at once, because its renderer still holds the moon texture that is
  // expected to expire below.
  Object::DestroyImmediate(played);
  holder->held = nullptr;
  holder->parts.clear();
  Resources::UnloadUnusedAssets();
  EXPECT_FALSE(one || three || four || star);
  EXPECT_TRUE(moon.expired());
  EXPECT_EQ(Object::LiveCount(), baseline);
  EXPECT_EQ(Prefabs::loadedCount(), 0u);

  // Loading a released path again brings a fresh copy.
  GameObject* again = Resources::Load<GameObject>("Level/Level_2");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->name(), "Level_2");
}

TEST_F(ResourcesTest, UnloadedClipDataComesBackFromItsFile) {
  auto clip = Resources::Load<AudioClip>("Sounds/Victory");
  const size_t size = clip->data().size();
  // Only the sample data is dropped: the length stays known, and loading brings back as many bytes
  // from the file.
  clip->UnloadAudioData();
  EXPECT_TRUE(clip->data().empty());
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  EXPECT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->data().size(), size);
}

}  // namespace
}  // namespace engine
