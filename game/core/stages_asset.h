#pragma once
// A level set: the ordered stages of the game with level lookups, read from a JSON data file
// under the assets folder ("Data/Stages" is Data/Stages.json). Each load makes a fresh copy of the
// authored set, so progress made in memory never leaks into another scene.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/fields.h"
#include "game/core/base_asset.h"
#include "game/core/stage_data.h"

class StagesAsset : public BaseAsset<StageData> {
 public:
  StagesAsset() = default;
  explicit StagesAsset(std::vector<Item> stages) { list = std::move(stages); }
  explicit StagesAsset(const std::vector<StageData>& stages);

  // The first stage whose index equals the argument, or null.
  Item StageStatus(int index) const;
  // Makes the first stage with that index current (when there is one); the current stage.
  const Item& StageSelect(int index);
  // The last unlocked stage in list order, else the current stage.
  Item MaxStageUnlock();
  // Makes the next unlocked stage after the current one current; the current stage.
  const Item& Next();
  // The unlocked stages in list order (the records themselves).
  std::vector<Item> stageSaveList() const;
  // Takes the progress of one saved stage into the stage with the same level number.
  void LoadLevelFromData(const StageData& stage);
  void ResetData() override;

  // Authoring: appends stages "Level_<n>" up to maxLevel.
  void AddLevel(int maxLevel);
  // Authoring: one row of the level spreadsheet into the stage with that index.
  void UpdateData(int id, const std::string& level, const std::string& shape, float percent, float min, float max);

  // The data file's path, as scenes name it.
  const std::string& path() const { return path_; }
  // The set read from a JSON text; nullopt (with the reason in error) when it is no level set.
  static std::shared_ptr<StagesAsset> Parse(std::string_view text, std::string* error = nullptr);
  // The set at a path under the assets folder; null with a log line when missing or malformed.
  static std::shared_ptr<StagesAsset> Load(const std::string& path);
  // The set as JSON text, in the form Parse reads.
  std::string ToJson() const;

 private:
  void VisitSettings(engine::FieldVisitor& v);
  std::string path_;
};

template <>
struct engine::AssetCodec<StagesAsset> {
  static std::string PathOf(const StagesAsset& asset) { return asset.path(); }
  static std::shared_ptr<StagesAsset> Load(const std::string& path) { return StagesAsset::Load(path); }
};
