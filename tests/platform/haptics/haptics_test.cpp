/*
 * Checks that haptic calls are recorded in order and logged, and that a plain vibration replaces
 * an unsupported pattern only when asked for. Haptics keeps its state statically, so the fixture
 * resets it around each test.
 */
#include "platform/haptics/haptics.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace {

using platform::HapticCall;
using platform::Haptics;
using platform::HapticTypes;

class HapticsTest : public ::testing::Test {
 protected:
  void SetUp() override { Haptics::Reset(); }
  void TearDown() override { Haptics::Reset(); }
};

TEST_F(HapticsTest, RecordsPatternsAndVibrationsInOrderAndLogsThem) {
  engine::LogCapture log;
  Haptics::Haptic(HapticTypes::Success, false, false, -1);
  Haptics::Vibrate();
  Haptics::Haptic(HapticTypes::HeavyImpact, false, true, 2);

  // A plain vibration is recorded with type None and controller -1, so both kinds of call fit one
  // record.
  std::vector<HapticCall> expected = {
      {HapticCall::Kind::Pattern, HapticTypes::Success, false, false, -1, true},
      {HapticCall::Kind::Vibration, HapticTypes::None, false, false, -1, true},
      {HapticCall::Kind::Pattern, HapticTypes::HeavyImpact, false, true, 2, true},
  };
  EXPECT_EQ(Haptics::calls(), expected);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Haptics] pattern Success"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "[Haptics] vibrate"));
  EXPECT_TRUE(log.Contains("rumble on controller 2"));

  Haptics::Reset();
  EXPECT_TRUE(Haptics::calls().empty());
}

TEST_F(HapticsTest, WithoutPatternSupportOnlyTheAskedForFallbackVibrates) {
  struct Case {
    bool fallback;
    size_t calls;
  };
  // Without the fallback one record is left, the pattern that did not play; with it a vibration
  // follows, which makes two.
  for (Case c : {Case{false, 1}, Case{true, 2}}) {
    SCOPED_TRACE(c.fallback);
    // The fixture resets once per test, so without this the second case would count the first
    // one's record too.
    Haptics::Reset();
    Haptics::SetPatternsSupported(false);
    Haptics::Haptic(HapticTypes::Success, c.fallback, false, -1);
    std::vector<HapticCall> calls = Haptics::calls();
    ASSERT_EQ(calls.size(), c.calls);
    EXPECT_FALSE(calls[0].played);
    if (c.fallback) {
      EXPECT_EQ(calls[1].kind, HapticCall::Kind::Vibration);
    }
  }
}

}  // namespace
