/*
 * Checks that a LogCapture gathers lines logged by several threads at once, and that the sink set
 * before it receives output again when the capture goes out of scope.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace engine {
namespace {

TEST(LogCapture, CollectsLinesFromEveryThreadAndRestoresTheSink) {
  std::vector<LogLine> outer;
  auto previous = Debug::SetSink([&](LogLevel level, std::string_view text) { outer.push_back({level, std::string(text)}); });
  {
    LogCapture capture;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
      threads.emplace_back([] {
        for (int k = 0; k < 100; ++k) Debug::LogWarning("[T] line");
      });
    }
    for (auto& t : threads) t.join();
    Debug::LogError("[X] failed");
    // 4 threads times 100 lines gives 400, so one lost line fails the test.
    EXPECT_EQ(capture.Count("[T] line"), 400u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "[X] failed"));
    EXPECT_FALSE(capture.Contains(LogLevel::Info, "[X] failed"));
  }
  Debug::Log("after");
  Debug::SetSink(std::move(previous));
  // The 401 captured lines must not reach the outer sink.
  ASSERT_EQ(outer.size(), 1u);
  EXPECT_EQ(outer[0].text, "after");
}

}  // namespace
}  // namespace engine
