// The command line of the programs with a scene.

#include <gtest/gtest.h>

#include "app/runner/run_options.h"

namespace app {
namespace {

// Fixes the default scene at "Game" and hands error through, so a test can check the parsed
// options and the refusal text alike.
std::optional<RunOptions> Parse(std::vector<std::string> args, std::string& error) { return ParseRunOptions(args, "Game", error); }

TEST(RunOptions, ReadsEveryOption) {
  std::string error;
  // Mixes both spellings, the value as the next argument and the value after an equals sign. Frame
  // 60 lies within the 120 frames; a later one would be refused.
  auto o = Parse({"--headless", "--frames", "120", "--input=run.json", "--screenshot", "out/shot.png", "--screenshot-at", "60",
                  "--data", "/tmp/d", "--scene", "Menu", "--backend=http://127.0.0.1:4100"},
                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->frames, 120);
  EXPECT_EQ(o->input, "run.json");
  EXPECT_EQ(o->screenshot, "out/shot.png");
  EXPECT_EQ(o->screenshotAt, 60);
  EXPECT_EQ(o->data, "/tmp/d");
  EXPECT_EQ(o->scene, "Menu");
  EXPECT_EQ(o->backend, "http://127.0.0.1:4100");
  // An empty command line is accepted: the scene falls back to the default that Parse passes in.
  o = Parse({}, error);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  EXPECT_EQ(o->scene, "Game");
  EXPECT_FALSE(o->frames);
  EXPECT_FALSE(o->backend);
}

TEST(RunOptions, RefusesBadCommandLinesSayingWhy) {
  struct Case {
    std::vector<std::string> args;
    // Matched as a substring, so the full error may say more around it.
    const char* message;
  };
  // Each line breaks one rule: --headless=yes comes with --frames 1, so the missing end of the run
  // cannot be what is reported. 99999999999 is all digits but too large for a 32-bit int.
  const Case cases[] = {
      {{"--fast"}, "unknown option --fast"},
      {{"level1"}, "unexpected argument \"level1\""},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames="}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames must be a whole number"},
      {{"--frames", "0"}, "--frames must be a whole number"},
      {{"--frames", "-5"}, "--frames must be a whole number"},
      {{"--frames", "12x"}, "--frames must be a whole number"},
      {{"--frames", "99999999999"}, "--frames must be a whole number"},
      {{"--frames", "1", "--frames", "2"}, "--frames is given twice"},
      {{"--headless=yes", "--frames", "1"}, "--headless takes no value"},
      {{"--headless"}, "--headless needs --frames N or --input FILE"},
      {{"--screenshot-at", "5"}, "--screenshot-at needs --screenshot FILE"},
      {{"--frames", "5", "--screenshot", "a.png", "--screenshot-at", "6"}, "comes after the last frame"},
      {{"--scene"}, "--scene needs a value"},
      {{"--backend"}, "--backend needs a value"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that one case's message cannot satisfy the next.
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace app
