#pragma once
// Owner of the game's data: both level sets, the thumbnails, the settings record and the saved
// game. On its first frame it reads "GameData.gd", merges the saved progress into both sets and
// hands its readiness callback to the remote configuration; a pause and quit write the save.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/routine.h"
#include "game/core/game_data.h"
#include "game/core/stages_asset.h"
#include "game/core/thumbnail_manager.h"
#include "game/framework/game_config.h"
#include "game/framework/singleton.h"

template <>
struct engine::FieldCodec<GameConfig> {
  static void Save(const GameConfig& v, Json& j, RefContext& refs);
  static void Load(const Json& j, GameConfig& v, RefContext& refs);
};

class DataManager : public LazySingleton<DataManager> {
 public:
  static constexpr const char* kSaveName = "GameData";

  std::shared_ptr<ThumbnailManager> thumbnailAsset;
  std::shared_ptr<::StagesAsset> stagesAsset;
  std::shared_ptr<::StagesAsset> stagesAsset2;
  int sheetIndex = 1;
  ::GameConfig gameConfig;
  int typeMap = 0;
  bool isSetupRemoteConfig = false;
  std::vector<int> needUpdateLevel;
  // The spreadsheet-export service and the spreadsheet that UpdateStageFromServer reads.
  std::string sheetServiceUrl;
  std::string sheetId;

  // Raised 4 s after the remote configuration is ready: the data is ready, the game may start.
  static inline engine::Event<> OnDataLoaded;

  // stagesAsset when typeMap is 1, else stagesAsset2.
  ::StagesAsset* StagesAsset() const { return (typeMap == 1 ? stagesAsset : stagesAsset2).get(); }
  // The stage being played: the current item of the active set (null without a set).
  const ::StagesAsset::Item& CurrentStage();
  void SetCurrentStage(const ::StagesAsset::Item& stage);
  // The user record, null before Load.
  ::UserData* UserData() { return gameData && gameData->user ? &*gameData->user : nullptr; }
  ThumbnailManager* ThumbnailAsset() const { return thumbnailAsset.get(); }
  ::GameConfig& GameConfig() { return gameConfig; }
  int TypeMap() const { return typeMap; }
  bool IsSetupRemoteConfig() const { return isSetupRemoteConfig; }
  const std::optional<GameData>& getGameData() const { return gameData; }
  void setGameData(std::optional<GameData> data) { gameData = std::move(data); }

  void Load();
  void Save();
  // The readiness callback of the remote configuration: starts the ads, asks for an app-open ad
  // after 3 s and raises OnDataLoaded after 4 s (unscaled time).
  void OnRemoteConfigReady();

  // Authoring: deletes the saved game and every preference.
  static void Reset();
  // Authoring: both sets back to their authored first-level state, then Reset.
  void ResetData();
  // Authoring: both sets reset, then the sheet's rows into the set named by sheetIndex. A routine:
  // owner->StartCoroutine(DataManager::Instance()->UpdateStageFromServer()).
  engine::Routine UpdateStageFromServer();

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  std::optional<::GameData> gameData;
  // Saved stages whose level numbers the active set may lack; a save writes those back unchanged.
  std::vector<StageData> savedStages_;
};
