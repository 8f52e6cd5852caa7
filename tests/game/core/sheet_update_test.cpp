/*
 * Runs DataManager's stage update coroutine against a local HTTP server and checks which of its
 * two stage sets changes. Make builds a disabled manager with two separate sets of three stages,
 * Run steps the engine until the log names the sheet, and the tests then read the sets, the log
 * and the query the server received. The fixture's log decides when Run ends, so it has to be
 * cleared before a second Run with the same sheet.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/data_manager.h"
#include "tests/engine/net/test_server.h"
#include "tests/game/core/game_fixture.h"

namespace {

using game_testing::Stages;

class SheetUpdateTest : public engine::testing::EngineTest {
 protected:
  // Stepping advances only game time, so the 1 ms sleep gives the request real time to complete.
  // The cap of 600 frames turns an update that never logs into failed expectations instead of a
  // hang.
  void Run(DataManager* dm) {
    dm->StartCoroutine(dm->UpdateStageFromServer());
    for (int i = 0; i < 600 && !done(dm); ++i) {
      engine::Engine::Step(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // This matches both outcomes, since "Update 1 failed" also contains "Update 1"; the tests must
  // check themselves which one was logged.
  bool done(DataManager* dm) const { return log.Contains("Update " + std::to_string(dm->sheetIndex)); }
  DataManager* Make(const std::string& url, int sheetIndex) {
    DataManager* dm = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    dm->SetEnabled(false);
    dm->stagesAsset = std::make_shared<StagesAsset>(Stages(3));
    dm->stagesAsset2 = std::make_shared<StagesAsset>(Stages(3));
    dm->sheetServiceUrl = url;
    // The space, & and = would break up the query string if the id were sent unescaped.
    dm->sheetId = "sheet id&x=1";
    dm->sheetIndex = sheetIndex;
    return dm;
  }
  engine::LogCapture log;
  std::string query;
};

TEST_F(SheetUpdateTest, TheSheetsRowsUpdateTheChosenSet) {
  engine::testing::TestServer server([this](httplib::Server& s) {
    s.Get("/api", [this](const httplib::Request& req, httplib::Response& res) {
      query = req.get_param_value("id") + "|" + req.get_param_value("sheet") + "|" + req.get_param_value("rows");
      res.set_content(R"({"columns": {"index": [0, 2], "level": ["Level_1", "Level_9"], "shape": ["line", "arc"],
                          "percentpass": [10, 20], "minarea": [0.1, 0.4], "maxarea": [1.5, 2.5]}})",
                      "application/json");
    });
  });
  DataManager* dm = Make(server.Url(""), 2);
  Run(dm);
  EXPECT_EQ(query, "sheet id&x=1|2|false");  // the sheet id stays one query value
  EXPECT_TRUE(log.Contains("Update 2"));
  // The second row has index 2, so Level_9 and 2.5 land in list[2]; the first set still has
  // Level_3 there.
  EXPECT_EQ(dm->stagesAsset2->list[2]->name, "Level_9");
  EXPECT_FLOAT_EQ(dm->stagesAsset2->list[2]->maxArea, 2.5f);
  EXPECT_EQ(dm->stagesAsset->list[2]->name, "Level_3");
}

TEST_F(SheetUpdateTest, AFailedRequestOrABadAnswerUpdatesNothing) {
  engine::testing::TestServer server([](httplib::Server& s) {
    s.Get("/api", [](const httplib::Request&, httplib::Response& res) { res.set_content("<html>", "text/html"); });
  });
  DataManager* dm = Make(server.Url(""), 1);
  Run(dm);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Update 1 failed"));
  EXPECT_EQ(dm->stagesAsset->list[0]->name, "Level_1");

  // With the first failure line still in the log, done() would be true at once and Run would step
  // no frame for the second request.
  log.Clear();
  dm->sheetServiceUrl = server.Url("/nowhere");
  Run(dm);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Update 1 failed"));
}

}  // namespace
