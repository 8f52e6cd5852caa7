/*
 * Plays frame animations from small JSON files and checks which frame shows and when completion
 * listeners run, as engine time is advanced by hand. The fixture writes the files under a
 * temporary asset root, SkeletonData loads them by path without extension, and a component with
 * that data plays them through its animation state, which hands back a TrackEntry to configure and
 * query. Nearly all times are sums of powers of two, so steps of 0.125 s land exactly on frame
 * edges and the tests can check the edge itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefab.h"
#include "engine/core/time.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine {
namespace {

// "1": three frames of 0.25 s; "2": one frame of 0.5 s; "empty": no frames.
constexpr const char* kFigure = R"({"animations": [
  {"name": "1", "frames": [{"sprite": "a0", "duration": 0.25}, {"sprite": "a1", "duration": 0.25},
                           {"sprite": "a2", "duration": 0.25}]},
  {"name": "2", "frames": [{"sprite": "b0", "duration": 0.5}]},
  {"name": "empty", "frames": []}
]})";

class AnimationTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, since the lines after it build on its data directory.
    EngineTest::SetUp();
    previousRoot_ = AssetFiles::root();
    AssetFiles::SetRoot(dataDir() / "assets");
    Write("Anim/figure.json", kFigure);
  }
  void TearDown() override {
    // The engine is torn down while the asset root still points at the test's files; only then is
    // the earlier root put back for other tests.
    EngineTest::TearDown();
    AssetFiles::SetRoot(previousRoot_);
  }
  void Write(const std::string& relative, const std::string& text) {
    auto path = dataDir() / "assets" / relative;
    std::filesystem::create_directories(path.parent_path());
    // The unnamed stream is closed at the end of the statement, so the text is on disk when Write
    // returns and can be loaded at once.
    std::ofstream(path) << text;
  }
  // Both kinds of component behave alike; each test runs on both.
  static std::vector<std::function<SkeletonComponent*(GameObject*)>> Kinds() {
    // Tests that need just one kind pick it by position: 0 is SkeletonAnimation, 1 is
    // SkeletonGraphic. Changing the order changes what they cover.
    return {[](GameObject* go) -> SkeletonComponent* { return go->AddComponent<SkeletonAnimation>(); },
            [](GameObject* go) -> SkeletonComponent* { return go->AddComponent<SkeletonGraphic>(); }};
  }
  SkeletonComponent* Figure(const std::function<SkeletonComponent*(GameObject*)>& kind) {
    auto* c = kind(GameObject::Create("figure"));
    c->skeletonData = SkeletonData::Load("Anim/figure");
    return c;
  }

 private:
  std::filesystem::path previousRoot_;
};

TEST_F(AnimationTest, DurationsByNameFromTheDataFile) {
  auto data = SkeletonData::Load("Anim/figure");
  ASSERT_TRUE(data);
  EXPECT_EQ(data, SkeletonData::Load("Anim/figure"));  // shared while in use
  ASSERT_TRUE(data->FindAnimation("1"));
  EXPECT_FLOAT_EQ(data->FindAnimation("1")->Duration(), 0.75f);
  EXPECT_FLOAT_EQ(data->FindAnimation("2")->Duration(), 0.5f);
  // An animation without frames is still found and lasts 0 s, whereas an unknown name gives null.
  EXPECT_FLOAT_EQ(data->FindAnimation("empty")->Duration(), 0);
  EXPECT_EQ(data->FindAnimation("3"), nullptr);

  auto* c = GameObject::Create("f")->AddComponent<SkeletonAnimation>();
  // The duration is optional: it is empty both before any data is set and for a name the data
  // lacks, so callers can tell "unknown" from a length of 0.
  EXPECT_FALSE(c->AnimationDuration("1"));
  c->skeletonData = data;
  EXPECT_FLOAT_EQ(*c->AnimationDuration("1"), 0.75f);
  EXPECT_FALSE(c->AnimationDuration("nope"));
}

TEST_F(AnimationTest, ComponentsLoadFromSceneDataAndClone) {
  Json object = Json::parse(R"({"name": "Level", "components": [
      {"type": "SkeletonAnimation", "skeletonData": "Anim/figure", "timeScale": 2},
      {"type": "SkeletonGraphic", "skeletonData": "Anim/figure", "color": [1, 1, 1, 0]}]})");
  GameObject* go = Prefabs::Build(object, nullptr, "test.json");
  ASSERT_TRUE(go);
  auto* world = go->GetComponent<SkeletonAnimation>();
  auto* ui = go->GetComponent<SkeletonGraphic>();
  ASSERT_TRUE(world && ui);
  EXPECT_EQ(world->timeScale, 2);
  EXPECT_EQ(ui->color.a, 0);
  ASSERT_TRUE(world->data());
  EXPECT_EQ(world->data()->path(), "Anim/figure");
  auto* copy = Object::Instantiate(go)->GetComponent<SkeletonAnimation>();
  ASSERT_NE(copy, nullptr);
  // The copy refers to the same loaded data as the original instead of loading its own.
  EXPECT_EQ(copy->skeletonData, world->skeletonData);
  EXPECT_EQ(copy->timeScale, 2);
}

TEST_F(AnimationTest, OnceCompletesOnceAndHoldsTheLastFrame) {
  for (const auto& kind : Kinds()) {
    // Both kinds run within one test, so the engine is reset before each figure is made; otherwise
    // the first figure and the elapsed time would carry over into the second round.
    Engine::Reset();
    auto* c = Figure(kind);
    int completes = 0;
    TrackEntry entry = c->animationState().SetAnimation(0, "1", false).OnComplete([&](TrackEntry e) {
      ++completes;
      EXPECT_EQ(e.AnimationName(), "1");
    });
    EXPECT_EQ(c->currentFrameIndex(), 0);
    ASSERT_TRUE(c->currentFrame());
    EXPECT_EQ(c->currentFrame()->sprite, "a0");
    // Four steps reach 0.5 s, exactly where the second frame ends. The edge belongs to the later
    // frame, so a2 shows already.
    Engine::Advance(0.5f, 0.125f);
    EXPECT_EQ(c->currentFrame()->sprite, "a2");
    EXPECT_EQ(completes, 0);
    // Two more steps reach 0.75 s, the full length. Completion comes on the step that arrives at
    // the end, not on the one after it.
    Engine::Advance(0.25f, 0.125f);
    EXPECT_EQ(completes, 1);
    EXPECT_TRUE(entry.IsComplete());
    Engine::Advance(2, 0.125f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(c->currentFrameIndex(), 2);
    // The time within the animation stops at its length, although two more seconds have passed.
    EXPECT_FLOAT_EQ(entry.AnimationTime(), 0.75f);
  }
}

TEST_F(AnimationTest, LoopCompletesEveryCycleAndWrapsItsFrames) {
  for (const auto& kind : Kinds()) {
    Engine::Reset();
    auto* c = Figure(kind);
    int completes = 0;
    c->animationState().SetAnimation(0, "1", true).OnComplete([&](TrackEntry) { ++completes; });
    struct Instant {
      float at;
      int frame;
      int completes;
    };
    // One cycle lasts 0.75 s. At 2.125 s two cycles (1.5 s) are done and 0.625 s of the third has
    // run, which is the third frame, index 2; at 2.375 s three cycles (2.25 s) are done and 0.125
    // s shows frame 0 again.
    for (const Instant& i : {Instant{0.125f, 0, 0}, Instant{0.375f, 1, 0}, Instant{0.875f, 0, 1},
                             Instant{2.125f, 2, 2}, Instant{2.375f, 0, 3}}) {
      // The table holds times since the reset, while Advance takes a length, so the time already
      // passed is subtracted.
      Engine::Advance(i.at - Time::unscaledTime(), 0.125f);
      SCOPED_TRACE("at " + std::to_string(i.at));
      EXPECT_EQ(c->currentFrameIndex(), i.frame);
      EXPECT_EQ(completes, i.completes);
    }
  }
}

TEST_F(AnimationTest, TimeScalesOfEntryComponentAndGame) {
  struct Case {
    float entryScale, componentScale, gameScale, completesAfter;
  };
  // The scales multiply, so completion comes after 0.75 s divided by their product: with 2, 1 and
  // 0.5 the product is 1 and it stays 0.75 s; a component scale of 0.5 alone doubles it to 1.5 s.
  for (const Case& k : {Case{1, 1, 1, 0.75f}, Case{2, 1, 1, 0.375f}, Case{1, 0.5f, 1, 1.5f}, Case{2, 1, 0.5f, 0.75f}}) {
    SCOPED_TRACE(std::to_string(k.entryScale) + " " + std::to_string(k.componentScale) + " " + std::to_string(k.gameScale));
    Engine::Reset();
    Time::SetTimeScale(k.gameScale);
    auto* c = Figure(Kinds()[0]);
    c->timeScale = k.componentScale;
    // Stays negative if the listener never runs, so a missing completion cannot pass for an early
    // one.
    float completedAt = -1;
    c->animationState().SetAnimation(0, "1", false).SetTimeScale(k.entryScale).OnComplete([&](TrackEntry) {
      // Read from the unscaled clock, because the scaled one slows down with the game and would
      // hide the effect of gameScale.
      completedAt = Time::unscaledTime();
    });
    Engine::Advance(3, 0.125f);
    EXPECT_NEAR(completedAt, k.completesAfter, 1e-4);
  }
  Engine::Reset();
  // A game scale of 0 stops the track altogether: after three seconds, its time is still exactly
  // 0.
  Time::SetTimeScale(0);
  auto* c = Figure(Kinds()[1]);
  TrackEntry paused = c->animationState().SetAnimation(0, "2", false);
  Engine::Advance(3, 0.125f);
  EXPECT_FALSE(paused.IsComplete());
  EXPECT_EQ(paused.TrackTime(), 0);
}

TEST_F(AnimationTest, CompleteListenerChainsTheNextAnimation) {
  auto* c = Figure(Kinds()[1]);
  int firstCompletes = 0, secondCompletes = 0;
  TrackEntry first = c->animationState().SetAnimation(0, "1", false).OnComplete([&](TrackEntry) {
    ++firstCompletes;
    // Replaces the track's entry from inside that entry's own listener, so the state must cope
    // with being changed while it is reporting a completion.
    c->animationState().SetAnimation(0, "2", true).OnComplete([&](TrackEntry) { ++secondCompletes; });
  });
  Engine::Advance(0.75f, 0.125f);
  EXPECT_EQ(firstCompletes, 1);
  EXPECT_FALSE(first.IsCurrent());
  EXPECT_EQ(c->animationState().GetCurrent(0).AnimationName(), "2");
  EXPECT_EQ(c->currentFrame()->sprite, "b0");
  Engine::Advance(1, 0.125f);
  // The second animation starts at 0.75 s and loops every 0.5 s, so one more second completes it
  // twice.
  EXPECT_EQ(secondCompletes, 2);
  EXPECT_EQ(firstCompletes, 1);
}

TEST_F(AnimationTest, ReplacedEntriesAndUnknownNamesAreHarmless) {
  LogCapture log;
  auto* c = Figure(Kinds()[0]);
  int oldCompletes = 0;
  TrackEntry old = c->animationState().SetAnimation(0, "2", false).OnComplete([&](TrackEntry) { ++oldCompletes; });
  // Replaced before any time has passed, so the first entry never reaches its end and its listener
  // must stay silent.
  TrackEntry now = c->animationState().SetAnimation(0, "1", false);
  Engine::Advance(1, 0.125f);
  EXPECT_EQ(oldCompletes, 0);
  EXPECT_FALSE(old.IsCurrent());
  // A handle to a replaced entry can still be held and called; these calls must not disturb the
  // entry now playing.
  old.SetTimeScale(3).SetLoop(true).OnComplete([&](TrackEntry) { ++oldCompletes; });

  TrackEntry missing = c->animationState().SetAnimation(0, "3", true);
  // An unknown name gives an empty entry, which tests false. Calls on it can still be chained and
  // its frame index is -1, so callers need no check before configuring it.
  EXPECT_FALSE(missing);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "animation not found: \"3\""));
  missing.SetTimeScale(2).OnComplete([](TrackEntry) {});
  EXPECT_EQ(missing.FrameIndex(), -1);
  EXPECT_EQ(c->animationState().GetCurrent(0), now);  // the track kept what it played

  auto* bare = GameObject::Create("bare")->AddComponent<SkeletonGraphic>();
  // With no data at all the result is the same empty entry, and the step at the end must get
  // through a component that has nothing to play.
  EXPECT_FALSE(bare->animationState().SetAnimation(0, "1", true));
  EXPECT_EQ(bare->currentFrameIndex(), -1);
  Engine::Step(0.1f);
}

TEST_F(AnimationTest, InactiveFiguresDoNotAdvance) {
  auto* c = Figure(Kinds()[0]);
  TrackEntry entry = c->animationState().SetAnimation(0, "2", false);
  c->gameObject()->SetActive(false);
  // One second is twice the animation's length, yet the track does not move. The missed time is
  // not made up on reactivation either: it then takes the full 0.5 s to complete.
  Engine::Advance(1, 0.125f);
  EXPECT_EQ(entry.TrackTime(), 0);
  c->gameObject()->SetActive(true);
  Engine::Advance(0.5f, 0.125f);
  EXPECT_TRUE(entry.IsComplete());
}

TEST_F(AnimationTest, BadDataFilesGiveNoDataAndALogLine) {
  // Must exist before the loads, as it is what catches their log lines.
  LogCapture log;
  // Three ways to fail: text cut off in the middle, valid JSON whose sprite is a number, and
  // further down a file that does not exist.
  Write("Anim/broken.json", "{\"animations\": [{\"name\": \"1\", \"frames\": [");
  Write("Anim/wrong.json", R"({"animations": [{"name": "1", "frames": [{"sprite": 3, "duration": 1}]}]})");
  Write("Anim/negative.json", R"({"animations": [{"name": "1", "frames": [{"sprite": "x", "duration": -2}]}]})");
  EXPECT_FALSE(SkeletonData::Load("Anim/broken"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot read animation data \"Anim/broken\""));
  EXPECT_FALSE(SkeletonData::Load("Anim/wrong"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Anim/wrong\""));
  EXPECT_FALSE(SkeletonData::Load("Anim/absent"));
  // A negative duration does not reject the file: the frame counts as 0 s, so the animation's
  // length cannot fall below zero, and a warning is logged.
  auto negative = SkeletonData::Load("Anim/negative");
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->FindAnimation("1")->Duration(), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "negative frame duration"));
}

}  // namespace
}  // namespace engine
