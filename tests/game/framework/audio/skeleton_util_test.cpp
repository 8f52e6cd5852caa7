/*
 * Plays named animations through Util and asks for their lengths, on both the world and the UI
 * kind of skeleton figure. Figure attaches the same parsed data to either type, so one templated
 * check serves both. The second test covers a missing figure, an unknown name and missing data,
 * which are logged at info level and give a length of 0.
 */
#include <gtest/gtest.h>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/framework/util.h"
#include "tests/engine/core/engine_fixture.h"

namespace {

using engine::GameObject;

// The frames of idle add up to 0.25 + 0.5 = 0.75 s; empty exists but has no frames, so its length
// is 0.
constexpr const char* kData = R"({"animations": [
  {"name": "idle", "frames": [{"sprite": "a", "duration": 0.25}, {"sprite": "b", "duration": 0.5}]},
  {"name": "empty", "frames": []}]})";

class SkeletonUtilTest : public engine::testing::EngineTest {
 protected:
  template <class T>
  T* Figure() {
    T* figure = GameObject::Create("Figure")->AddComponent<T>();
    figure->skeletonData = engine::SkeletonData::Parse(kData, "Anim/Test");
    return figure;
  }
};

template <class T>
void ExpectPlaysOnTrackZero(T* figure) {
  Util::DisplaySkeletonAnim("idle", figure, true, 2.0f);
  engine::TrackEntry entry = figure->animationState().GetCurrent(0);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry.AnimationName(), "idle");
  EXPECT_TRUE(entry.Loop());
  EXPECT_FLOAT_EQ(entry.TimeScale(), 2.0f);
  // The length comes from the data and ignores the time scale: 0.75 s, not the 0.375 s that
  // playing at double speed takes.
  EXPECT_FLOAT_EQ(Util::GetSkeletonAnimDuration("idle", figure), 0.75f);
  EXPECT_FLOAT_EQ(Util::GetSkeletonAnimDuration("empty", figure), 0.0f);
}

TEST_F(SkeletonUtilTest, PlaysOnTrackZeroWithLoopAndTimeScaleOnWorldAndUIFigures) {
  ExpectPlaysOnTrackZero(Figure<engine::SkeletonAnimation>());
  ExpectPlaysOnTrackZero(Figure<engine::SkeletonGraphic>());
}

TEST_F(SkeletonUtilTest, MissingFigureOrAnimationIsLoggedAtInfoAndLeavesTheTrack) {
  auto* figure = Figure<engine::SkeletonAnimation>();
  Util::DisplaySkeletonAnim("idle", figure, false, 1.0f);
  // Started after the successful play, so the log holds only what the five faulty calls below
  // write.
  engine::LogCapture log;
  Util::DisplaySkeletonAnim("run", figure, true, 3.0f);
  // An unknown name leaves the track as it was, with idle still on it.
  EXPECT_EQ(figure->animationState().GetCurrent(0).AnimationName(), "idle");
  EXPECT_FLOAT_EQ(Util::GetSkeletonAnimDuration("run", figure), 0.0f);
  Util::DisplaySkeletonAnim("idle", static_cast<engine::SkeletonGraphic*>(nullptr), false, 1.0f);
  EXPECT_FLOAT_EQ(Util::GetSkeletonAnimDuration("idle", static_cast<engine::SkeletonAnimation*>(nullptr)), 0.0f);
  // The figure still exists but has lost its data, which is logged with a message of its own.
  figure->skeletonData.reset();
  EXPECT_FLOAT_EQ(Util::GetSkeletonAnimDuration("idle", figure), 0.0f);

  std::vector<engine::LogLine> lines = log.Lines();
  ASSERT_EQ(lines.size(), 5u);
  for (const engine::LogLine& line : lines) EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
  EXPECT_TRUE(log.Contains("Animation not found: run"));
  EXPECT_TRUE(log.Contains("the skeleton is missing"));
  EXPECT_TRUE(log.Contains("has no data"));
}

}  // namespace
