#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "backend/standin_backend.h"

namespace backend {
namespace {

TEST(GameServiceSeed, TheSampleSeedLoadsAndABadSeedChangesNothing) {
  StandInBackend standIn;
  std::string error;
  ASSERT_TRUE(standIn.SeedFromFile(std::string(ONELINE_SOURCE_DIR) + "/backend/seeds/game_services.json", &error))
      << error;
  // The seeded mails reach a player the backend has not met before.
  EXPECT_EQ(standIn.game().Mails("anyone").size(), 4u);

  struct Case {
    const char* what;
    // Each text is valid JSON, so parsing succeeds and the refusal has to come from the seed's own
    // checks.
    const char* seed;
  } const cases[] = {
      {"not an object", "[]"},
      {"mails not a list", R"({"mails": {"id": "x"}})"},
      {"mail without id", R"({"mails": [{"title": "t"}]})"},
      {"event without id", R"({"events": [{"rankingType": 1}]})"},
      {"bad ranking type", R"({"events": [{"id": "e", "rankingType": 3}]})"},
      {"scores not an object", R"({"seasons": [{"id": "s", "scores": [1]}]})"},
      {"player without id", R"({"players": [{"userName": "n"}]})"},
      {"gift codes not a list", R"({"mails": [], "giftCodes": {"code": "X"}})"},
      {"gift code without code", R"({"mails": [], "giftCodes": [{"gift": "g"}]})"},
      {"good gift codes, bad mails", R"({"mails": 1, "giftCodes": [{"code": "LATE", "gift": "g"}]})"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    // Emptied first, or the previous case's message would satisfy the check below.
    error.clear();
    EXPECT_FALSE(standIn.SeedFromJson(nlohmann::json::parse(test.seed), &error));
    EXPECT_FALSE(error.empty());
  }
  // Several bad seeds carry an empty mail list beside broken gift codes. Had the mails been
  // replaced before the gift codes were checked, the count would now be 0 instead of 4.
  EXPECT_EQ(standIn.game().Mails("someone else").size(), 4u);

  EXPECT_FALSE(standIn.SeedFromFile("/nonexistent/seed.json", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(GameServiceSeed, QevBackendRefusesASeedItCannotRead) {
  // One file per process, so that runs side by side do not share it.
  const std::string path = ::testing::TempDir() + "bad_seed." + std::to_string(::getpid()) + ".json";
  std::ofstream(path) << "{ not json";
  // Bounded: a backend that took the seed would otherwise serve until the test is killed.
  std::FILE* out =
      popen(("timeout 60 " + std::string(QEV_BACKEND_EXE) + " --port 0 --quiet --seed " + path + " 2>&1").c_str(), "r");
  ASSERT_NE(out, nullptr);
  std::string text;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  // A timeout also ends with a non-zero status, so the message check below is what shows that the
  // seed was refused.
  EXPECT_NE(pclose(out), 0);
  EXPECT_NE(text.find("not JSON"), std::string::npos) << text;
  std::remove(path.c_str());
}

}  // namespace
}  // namespace backend
