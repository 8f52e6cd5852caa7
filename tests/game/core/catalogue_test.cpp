/*
 * Checks the level catalogue: which stage is current, how locks, selection, prices and saved
 * progress change, how level sets and thumbnails are read from files, and which of two sets is
 * active. The tests mostly build a StagesAsset from Stages(n), change flags on its records and
 * read the result back through lookups. Some lookups also write: asking for the current stage can
 * unlock and select one, so the order of calls matters. Problems that are reported rather than
 * thrown are checked through the shared log capture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/core/data_manager.h"
#include "game/core/stages_asset.h"
#include "game/core/thumbnail_manager.h"
#include "tests/game/core/game_fixture.h"

namespace {

using game_testing::Stages;

class CatalogueTest : public engine::testing::EngineTest {
 protected:
  // Collects for the whole test, so a check sees messages from all earlier calls and not just the
  // latest one.
  engine::LogCapture log;
};

TEST_F(CatalogueTest, CurrentIsTheLastSelectedUnlockedStageElseTheFirstMadePlayable) {
  auto stages = Stages(4);
  stages[0].isSelected = false;
  stages[1].isUnlocked = stages[1].isSelected = true;
  stages[2].isUnlocked = stages[2].isSelected = true;
  stages[3].isSelected = true;  // selected but locked: never current
  StagesAsset set(stages);
  // Levels 2 and 3 both qualify; the later one in the list wins.
  EXPECT_EQ(set.Current()->level, 3);

  StagesAsset fresh(Stages(3));
  for (auto& s : fresh.list) s->isUnlocked = s->isSelected = false;
  // With no stage both unlocked and selected, Current changes the first record itself, logs an
  // error and returns that record.
  const auto& first = fresh.Current();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->level, 1);
  EXPECT_TRUE(first->isUnlocked && first->isSelected);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unlock StageData"));

  StagesAsset empty;
  // An empty set has no first stage to fall back on, so the answer is null.
  EXPECT_FALSE(empty.Current());
  EXPECT_FALSE(empty.MaxStageUnlock());
}

TEST_F(CatalogueTest, SettingTheCurrentStageMovesTheSelectionAndReportsOnlyChanges) {
  StagesAsset set(Stages(3));
  int raised = 0;
  // OnChanged is static and so shared by all sets. The token must be removed before raised goes
  // out of scope, or a change in a later test would call a listener holding a dead reference.
  auto token = StagesAsset::OnChanged.Add([&](const auto&, const auto&) { ++raised; });
  set.SetCurrent(set.Current());
  EXPECT_EQ(raised, 0);
  // A copy of the pointer, so old still means the former stage after the selection has moved.
  auto old = set.Current();
  set.SetCurrent(set.list[2]);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(old->isSelected);
  EXPECT_TRUE(set.list[2]->isSelected);
  // The argument is a list index counted from 0, so 1 gives level 2. The call also makes that
  // stage current, which the next line relies on.
  EXPECT_EQ(set.StageSelect(1)->level, 2);
  EXPECT_EQ(set.StageSelect(99)->level, 2);  // no such index: the current stage stays
  StagesAsset::OnChanged.Remove(token);
}

TEST_F(CatalogueTest, LookupsByIndexAndUnlock) {
  StagesAsset set(Stages(3));
  EXPECT_EQ(set.GetNext(0)->level, 2);
  // Index 2 is the last of three, so nothing follows it and the result is null.
  EXPECT_FALSE(set.GetNext(2));
  EXPECT_FALSE(set.StageStatus(7));
  EXPECT_EQ(set.MaxStageUnlock()->level, 1);
  set.list[1]->isUnlocked = true;
  EXPECT_EQ(set.MaxStageUnlock()->level, 2);
  EXPECT_EQ(set.Next()->level, 2);
  EXPECT_EQ(set.stageSaveList().size(), 2u);
  EXPECT_EQ(set.stageSaveList()[1], set.list[1]);  // the records themselves
  // A negative price keeps a stage out of this list even when it is unlocked: levels 1 and 2 are
  // open, and one is left.
  set.list[0]->unlockPrice = -1;
  EXPECT_EQ(set.unlockedList().size(), 1u);

  StagesAsset none(Stages(2));
  for (auto& s : none.list) s->isUnlocked = s->isSelected = false;
  EXPECT_EQ(none.MaxStageUnlock()->level, 1);  // the current stage, unlocked on the way
  EXPECT_TRUE(none.list[0]->isUnlocked);
}

TEST_F(CatalogueTest, SavedProgressIsMatchedByLevelNumber) {
  StagesAsset set(Stages(3));
  set.list[0]->isSelected = true;
  StageData saved;
  saved.level = 1;
  saved.isUnlocked = true;
  saved.isSelected = false;
  saved.failCount = 4;
  set.LoadLevelFromData(saved);
  // The saved flags replace those of the set, so a selection made before loading is lost.
  EXPECT_FALSE(set.list[0]->isSelected);
  EXPECT_EQ(set.list[0]->failCount, 4);

  saved.level = 3;
  saved.isSelected = true;
  set.LoadLevelFromData(saved);
  EXPECT_TRUE(set.list[2]->isUnlocked && set.list[2]->isSelected);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "unlock 3"));

  // No stage has level 42, so the record is dropped rather than appended.
  saved.level = 42;
  set.LoadLevelFromData(saved);
  EXPECT_EQ(set.list.size(), 3u);
}

TEST_F(CatalogueTest, AuthoringToolsKeepIdsIndexesAndPrices) {
  StagesAsset set;
  set.AddLevel(3);
  ASSERT_EQ(set.list.size(), 3u);
  EXPECT_EQ(set.list[2]->id, "Level_3");
  EXPECT_EQ(set.list[2]->shape, "line");
  EXPECT_FLOAT_EQ(set.list[2]->maxArea, 2);

  set.UpdateCost();
  EXPECT_EQ(set.list[0]->unlockPrice, 0);
  EXPECT_EQ(set.list[1]->unlockPrice, 2);  // 1 + 0.5 rounds to the even 2
  EXPECT_EQ(set.list[2]->unlockPrice, 4);
  // UpdateCost sets locks along with prices: the free first stage is open and the priced second
  // one is locked.
  EXPECT_TRUE(set.list[0]->isUnlocked);
  EXPECT_FALSE(set.list[1]->isUnlocked);

  set.UnlockAll();
  EXPECT_TRUE(set.list[2]->isUnlocked);
  // UnlockAll works as a switch: a second call locks level 3 again but leaves level 1 open.
  set.UnlockAll();
  EXPECT_TRUE(set.list[0]->isUnlocked);
  EXPECT_FALSE(set.list[2]->isUnlocked);

  // The id drops the apostrophe and turns the space into an underscore, so these two different
  // names both come to Dont_stop and collide.
  set.list[1]->name = "Don't stop";
  set.list[2]->name = "Dont stop";
  set.UpdateIdByName();
  EXPECT_EQ(set.list[1]->id, "Dont_stop");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "2 Dont_stop is Duplicated"));

  set.UpdateIndex();
  set.UpdateData(1, "Level_9", "circle", 50, 0.2f, 0.9f);
  EXPECT_EQ(set.list[1]->name, "Level_9");
  EXPECT_FLOAT_EQ(set.list[1]->minArea, 0.2f);
  // The first argument counts from 0, as the call with 1 changed list[1]; 7 matches none of the
  // three stages and ends in a log message.
  set.UpdateData(7, "x", "x", 0, 0, 0);
  EXPECT_TRUE(log.Contains("Update Failed Level 7"));

  set.list[2]->failCount = 5;
  set.ResetData();
  EXPECT_EQ(set.list[2]->level, 3);
  // The reset value is -1, not 0, so code that reads failCount must expect a negative number.
  EXPECT_EQ(set.list[2]->failCount, -1);
  EXPECT_TRUE(set.list[0]->isUnlocked);
  EXPECT_FALSE(set.list[1]->isUnlocked);
}

TEST_F(CatalogueTest, GetCanUnlockSkipsTheLastAnswer) {
  StagesAsset set(Stages(3));
  for (auto& s : set.list) s->unlockPrice = 1;
  auto first = set.GetCanUnlock(UnlockType::Star, 1, false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->level, 2);
  // One star pays for level 2 as well as level 3. The set remembers its last answer and passes
  // over it, so the same question gives 2 and then 3.
  EXPECT_EQ(set.GetCanUnlock(UnlockType::Star, 1, false)->level, 3);
  // These stages are priced in stars, so gold finds none; on the next line, 0 stars do not cover a
  // price of 1.
  EXPECT_FALSE(set.GetCanUnlock(UnlockType::Gold, 1, false));
  EXPECT_FALSE(set.GetCanUnlock(UnlockType::Star, 0, true));
}

TEST_F(CatalogueTest, LevelSetFilesReadBackAndBadFilesAreRefused) {
  StagesAsset set(Stages(2));
  set.list[1]->minArea = 0.25f;
  std::string error;
  auto back = StagesAsset::Parse(set.ToJson(), &error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->list.size(), 2u);
  EXPECT_FLOAT_EQ(back->list[1]->minArea, 0.25f);
  EXPECT_EQ(back->list[1]->unlockType, UnlockType::Star);

  const std::vector<std::pair<std::string, std::string>> bad = {
      {"[1, 2]", "not a JSON object"},
      {"{\"list\": {}}", "list: not a list"},
      {"{\"list\": [{\"level\": \"one\"}]}", "list[0]: level"},
      {"{\"colour\": 1}", "unknown field \"colour\""},
  };
  for (const auto& [text, reason] : bad) {
    EXPECT_FALSE(StagesAsset::Parse(text, &error)) << text;
    // The reason is matched as part of the message, which has to name the faulty place, such as
    // list[0], and not just fail.
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }

  engine::testing::TempAssets assets;
  engine::testing::WriteText(assets / "Data/Broken.json", "{");
  // The path is given without its extension and is looked up under the temporary asset root, so
  // assets has to exist before the call.
  EXPECT_FALSE(StagesAsset::Load("Data/Broken"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Data/Broken"));
}

TEST_F(CatalogueTest, ThumbnailsByLevelNameFallBackToTheFirst) {
  engine::testing::TempAssets assets;
  for (const char* name : {"Level_1", "Level_2"}) {
    engine::testing::WriteText(assets / (std::string("Thumbs/") + name + ".svg"),
                               "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4'/></svg>");
  }
  engine::testing::WriteText(assets / "Data/Thumbs.json", R"({"thumbnailsLevel": ["Thumbs/Level_1", "Thumbs/Level_2"]})");
  auto thumbs = ThumbnailManager::Load("Data/Thumbs");
  ASSERT_TRUE(thumbs);
  EXPECT_EQ(thumbs->getSpriteByLevel("Level_2")->name(), "Level_2");
  EXPECT_EQ(thumbs->getSpriteByLevel("Level_9")->name(), "Level_1");
  // With no thumbnails at all there is no first one to fall back on, and the result is null.
  EXPECT_FALSE(ThumbnailManager().getSpriteByLevel("Level_1"));
}

TEST_F(CatalogueTest, TheActiveSetFollowsTypeMap) {
  engine::GameObject* go = engine::GameObject::Create("DataManager");
  DataManager* data = go->AddComponent<DataManager>();
  data->stagesAsset = std::make_shared<StagesAsset>(Stages(1));
  data->stagesAsset2 = std::make_shared<StagesAsset>(Stages(2));
  for (const auto& [typeMap, expected] : std::vector<std::pair<int, StagesAsset*>>{
           {1, data->stagesAsset.get()}, {-1, data->stagesAsset2.get()}, {0, data->stagesAsset2.get()}, {2, data->stagesAsset2.get()}}) {
    data->typeMap = typeMap;
    // Of the values tried, 1 picks the first set, while -1, 0 and 2 pick the second.
    EXPECT_EQ(data->StagesAsset(), expected) << typeMap;
  }
  // typeMap is still 2 from the last round, so this removes the active set, and CurrentStage has
  // to answer null without one.
  data->stagesAsset2 = nullptr;
  EXPECT_FALSE(data->CurrentStage());
}

}  // namespace
