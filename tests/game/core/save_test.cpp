/*
 * Checks how progress moves between the save file and the two level sets: merged in on load,
 * written on save, pause and quit, and removed on reset. A test may prepare a file with WriteSave,
 * then calls Start to load it, changes or inspects the sets, and reads the file back with Saved.
 * Engine::Reset followed by another Start acts as the next launch on the same data. typeMap
 * chooses the active set: -1, the value before any remote configuration, gives the second and 1
 * gives the first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/core/data_manager.h"
#include "game/framework/file_extend.h"
#include "tests/game/core/game_fixture.h"

namespace {

using game_testing::Stages;

class SaveTest : public game_testing::GameTest {
 protected:
  // A data manager over two sets, loaded as on its first frame (no remote configuration here).
  DataManager* Start(const std::vector<StageData>& first, const std::vector<StageData>& second) {
    engine::GameObject* go = engine::GameObject::Create("DataManager");
    DataManager* dm = go->AddComponent<DataManager>();
    // Both sets have to be in place before Load, which merges the saved progress into them.
    dm->stagesAsset = std::make_shared<StagesAsset>(first);
    dm->stagesAsset2 = std::make_shared<StagesAsset>(second);
    dm->Load();
    return dm;
  }
  std::optional<GameData> Saved() { return FileExtend::LoadData<GameData>(DataManager::kSaveName); }
  // Builds an unlocked stage as a save would hold it, with an index one below its level. The
  // selected stage becomes the current one on load, so give the flag to only one stage per save.
  static StageData Played(int level, int failCount, bool selected) {
    StageData s;
    s.name = s.id = "Level_" + std::to_string(level);
    s.level = level;
    s.index = level - 1;
    s.isUnlocked = true;
    s.isSelected = selected;
    s.failCount = failCount;
    return s;
  }
  void WriteSave(std::vector<StageData> stages, bool removedAds) {
    GameData file;
    file.stages = std::move(stages);
    file.user->SetIsRemovedAds(removedAds);
    FileExtend::SaveData(DataManager::kSaveName, file);
  }
  // A missing user also reads as false, so a test that cares about the difference has to check
  // UserData() itself.
  static bool RemovedAds(DataManager* dm) {
    const ::UserData* user = dm->UserData();
    return user && user->isRemovedAds();
  }
  // Loads, saves and failures are recognised by their message text, so rewording those messages
  // breaks these tests.
  engine::LogCapture log;
};

TEST_F(SaveTest, AFirstStartPlaysTheAuthoredStateOfTheSecondSet) {
  DataManager* dm = Start(Stages(3), Stages(2));
  ASSERT_TRUE(dm->UserData() != nullptr);
  EXPECT_FALSE(RemovedAds(dm));
  EXPECT_EQ(dm->typeMap, -1);
  EXPECT_EQ(dm->StagesAsset(), dm->stagesAsset2.get());
  EXPECT_EQ(dm->CurrentStage()->level, 1);
  EXPECT_FALSE(log.Contains("LoadData in "));
  EXPECT_TRUE(dm->getGameData()->stages.empty());
}

TEST_F(SaveTest, ProgressIsMergedIntoBothSetsAndWrittenBackWithFailCounts) {
  WriteSave({Played(1, 2, false), Played(2, 0, true)}, true);
  DataManager* dm = Start(Stages(3), Stages(3));
  // A successful load logs this line at Error level; here it means the file was read, not that
  // something failed.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "LoadData in "));
  EXPECT_TRUE(RemovedAds(dm));
  // Both sets receive the progress, because the remote configuration may switch to the other one
  // after loading.
  for (StagesAsset* set : {dm->stagesAsset.get(), dm->stagesAsset2.get()}) {
    EXPECT_TRUE(set->list[1]->isUnlocked);
    EXPECT_EQ(set->list[0]->failCount, 2);
    EXPECT_EQ(set->Current()->level, 2);
  }
  EXPECT_TRUE(dm->getGameData()->stages.empty());  // the saved list is not kept in memory

  dm->SetCurrentStage(dm->StagesAsset()->list[0]);
  dm->StagesAsset()->list[0]->failCount = 5;
  dm->Save();
  auto saved = Saved();
  ASSERT_TRUE(saved);
  // The set has three levels, but level 3 is still locked and is not written, which leaves two.
  ASSERT_EQ(saved->stages.size(), 2u);
  EXPECT_EQ(saved->stages[0].failCount, 5);
  EXPECT_TRUE(saved->stages[0].isSelected);
  EXPECT_FALSE(saved->stages[1].isSelected);
  EXPECT_EQ(saved->typeMap, -1);
  EXPECT_FALSE(saved->isSetupRemoteConfig);
  EXPECT_TRUE(saved->user && saved->user->isRemovedAds());
}

// A save made while a set without some of the player's levels is active keeps those levels.
TEST_F(SaveTest, ASaveNeverDropsAStageTheActiveSetDoesNotHold) {
  WriteSave({Played(1, 0, false), Played(2, 1, false), Played(3, 3, true)}, false);
  DataManager* dm = Start(Stages(3), Stages(2));  // the second set (active before the remote config) lacks level 3
  // The active set knows levels 1 and 2 only. Level 3 must be carried over from the earlier save,
  // with its fail count and selection, so three stages are written.
  dm->Save();
  auto saved = Saved();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->stages.size(), 3u);
  EXPECT_EQ(saved->stages[2].level, 3);
  EXPECT_EQ(saved->stages[2].failCount, 3);
  EXPECT_TRUE(saved->stages[2].isSelected);

  engine::Engine::Reset();
  DataManager* again = Start(Stages(3), Stages(2));
  // Switches to the first set, which does hold level 3, so the progress kept in the file becomes
  // visible again.
  again->typeMap = 1;
  EXPECT_EQ(again->CurrentStage()->level, 3);
  EXPECT_EQ(again->CurrentStage()->failCount, 3);
}

TEST_F(SaveTest, AFileWithoutStagesKeepsItsUserAndABrokenFileStartsFresh) {
  WriteSave({}, true);
  DataManager* dm = Start(Stages(2), Stages(2));
  EXPECT_TRUE(RemovedAds(dm));
  EXPECT_EQ(dm->CurrentStage()->level, 1);

  engine::Engine::Reset();
  {
    std::ofstream out(dataDir() / "GameData.gd", std::ios::binary | std::ios::trunc);
    out << "not a save file";
  }
  // The first load left its own "LoadData in " line, which would make the check for its absence
  // fail.
  log.Clear();
  dm = Start(Stages(2), Stages(2));
  EXPECT_FALSE(RemovedAds(dm));
  EXPECT_FALSE(log.Contains("LoadData in "));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[LoadData]: Exception: GameData"));
}

TEST_F(SaveTest, PausesAndQuitSaveResumesDoNot) {
  DataManager* dm = Start(Stages(2), Stages(2));
  // Counts log lines, which shows that a save was made but not that its file is complete; hence
  // the separate wait before the file is checked.
  const auto saves = [&] { return log.Count("SaveData in "); };
  engine::Engine::Pause(true);
  EXPECT_EQ(saves(), 1u);
  engine::Engine::Pause(false);
  EXPECT_EQ(saves(), 1u);
  engine::Engine::Pause(true);
  EXPECT_EQ(saves(), 2u);
  FileExtend::WaitForSaves();
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "GameData.gd"));
  // Removes the file from the earlier pauses, so that finding one after Quit proves that quitting
  // wrote it.
  std::filesystem::remove(dataDir() / "GameData.gd");
  engine::Engine::Quit();
  EXPECT_EQ(saves(), 3u);
  // Quit returns once the save is on the disk.
  EXPECT_TRUE(std::filesystem::exists(dataDir() / "GameData.gd"));
  (void)dm;
}

TEST_F(SaveTest, NothingIsSavedBeforeTheFirstLoad) {
  engine::GameObject* go = engine::GameObject::Create("DataManager");
  DataManager* dm = go->AddComponent<DataManager>();
  // Load has not run, so the manager holds no progress yet, and writing now could replace a
  // player's file with empty data.
  dm->Save();
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "GameData.gd"));
}

TEST_F(SaveTest, ResetDeletesTheSaveAndThePreferences) {
  DataManager* dm = Start(Stages(2), Stages(2));
  dm->Save();
  engine::Prefs::SetInt("rate", 1);
  // Unlocked in memory only, after the save, so the check below shows that the reset restores the
  // loaded stages and doesn't just delete the file.
  dm->StagesAsset()->list[1]->isUnlocked = true;
  dm->ResetData();
  EXPECT_FALSE(std::filesystem::exists(dataDir() / "GameData.gd"));
  EXPECT_FALSE(engine::Prefs::HasKey("rate"));
  EXPECT_FALSE(dm->StagesAsset()->list[1]->isUnlocked);
  EXPECT_TRUE(log.Contains("Reset and Update data to BUILD!!!"));

  // With the first set missing, the reset is expected to report an error.
  dm->stagesAsset = nullptr;
  dm->ResetData();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Please update and save DATA before build!!!"));
}

}  // namespace
