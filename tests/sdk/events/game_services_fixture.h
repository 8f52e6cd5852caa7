#pragma once
// A logged-in client against the stand-in backend with seeded game services, and what the callers'
// callbacks saw.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/net/web_request.h"
#include "tests/sdk/core/client/client_fixture.h"

namespace qev::testing {

// What one call's callbacks saw.
struct Outcome {
  int successes = 0;
  std::vector<std::pair<std::int64_t, std::string>> errors;
  bool done() const { return successes + errors.size() > 0; }
};

class GameServicesTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    QEVClient::OnApiError.Add([this](const std::string&, std::int64_t code, const std::string&) { apiErrors.push_back(code); });
  }

  void Seed(const std::string& json) {
    std::string error;
    ASSERT_TRUE(standIn.game().SeedFromJson(nlohmann::json::parse(json), &error)) << error;
  }
  QEVCore* LoggedIn() {
    QEVCore* c = MakeClient();
    EXPECT_TRUE(LogIn(c));
    return c;
  }
  std::string Self() const { return client && client->UserId() ? *client->UserId() : std::string(); }

  std::function<void()> Succeed(Outcome& outcome) {
    return [&outcome] { ++outcome.successes; };
  }
  QEVClient::ErrorCallback Fail(Outcome& outcome) {
    return [&outcome](std::int64_t code, const std::string& text) { outcome.errors.emplace_back(code, text); };
  }
  // Steps until the outcome has something, then a little more so that a second callback would show.
  bool Finish(const Outcome& outcome) {
    const bool done = StepUntil([&] { return outcome.done(); });
    StepFor(0.05f);
    return done;
  }
  // Steps until the path has been answered `count` times and the client has read every answer, then a
  // little more, so that a callback the answer causes has run.
  bool Answered(const std::string& path, size_t count = 1) {
    const bool done = StepUntil([&] { return standIn.server().RequestCount(path) >= count; }) &&
                      StepUntil([] { return engine::WebRequest::runningCount() == 0; });
    StepFor(0.1f);
    return done;
  }
  // The raw request targets that reached paths starting with the prefix.
  std::vector<std::string> Targets(const std::string& prefix) {
    std::vector<std::string> targets;
    for (const auto& r : standIn.server().Requests()) {
      if (r.call.path.rfind(prefix, 0) == 0) targets.push_back(r.call.target);
    }
    return targets;
  }

  std::vector<std::int64_t> apiErrors;
};

}  // namespace qev::testing
