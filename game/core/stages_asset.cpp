/*
 * Looks up, advances and resets the stages of one level set and converts the set to and from JSON.
 * The list holds shared pointers, so a stage handed out is the record in the set itself and a
 * change to it shows everywhere. Lookups are linear scans that compare stored fields, which makes
 * list order decide between candidates. Load reads a file and leaves the checking to Parse; ToJson
 * writes the same keys through the same VisitSettings.
 */
#include "game/core/stages_asset.h"

#include "engine/core/log.h"
#include "engine/core/prefab.h"

StagesAsset::StagesAsset(const std::vector<StageData>& stages) {
  // Each record is copied, so later changes to the set do not reach the caller's vector.
  for (const StageData& stage : stages) list.push_back(std::make_shared<StageData>(stage));
}

StagesAsset::Item StagesAsset::StageStatus(int index) const {
  for (const Item& stage : list) {
    // Compares the stored index field, not the position in the list; the two agree after
    // ResetData.
    if (stage->index == index) return stage;
  }
  return nullptr;
}

// An unknown index changes nothing, so the caller gets the earlier current stage, not null as a
// sign of failure.
const StagesAsset::Item& StagesAsset::StageSelect(int index) {
  if (Item stage = StageStatus(index)) SetCurrent(stage);
  return Current();
}

StagesAsset::Item StagesAsset::MaxStageUnlock() {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    // Gaps do not matter: with positions 0, 1 and 4 unlocked, position 4 is returned.
    if ((*it)->isUnlocked) return *it;
  }
  return Current();
}

const StagesAsset::Item& StagesAsset::Next() {
  const Item& now = Current();
  if (now) {
    for (const Item& stage : list) {
      if (stage->isUnlocked && stage->index > now->index) {
        SetCurrent(stage);
        // Stops at the first match; going on would move the current stage further along the list.
        break;
      }
    }
  }
  return Current();
}

std::vector<StagesAsset::Item> StagesAsset::stageSaveList() const {
  std::vector<Item> out;
  for (const Item& stage : list) {
    if (stage->isUnlocked) out.push_back(stage);
  }
  return out;
}

// Matches by level number, not index. Being passed here is what unlocks the stage;
// saved.isUnlocked is not read. Shape and area bounds keep their authored values, and a level the
// set lacks is ignored.
void StagesAsset::LoadLevelFromData(const StageData& saved) {
  for (const Item& stage : list) {
    if (stage->level != saved.level) continue;
    stage->isUnlocked = true;
    engine::Debug::LogError("unlock " + std::to_string(stage->level));
    stage->isSelected = saved.isSelected;
    stage->failCount = saved.failCount;
    return;
  }
}

void StagesAsset::ResetData() {
  BaseAsset::ResetData();
  for (size_t i = 0; i < list.size(); ++i) {
    // Index counts from 0 and level from 1: three stages get indexes 0, 1, 2 and levels 1, 2, 3,
    // with only the first unlocked.
    list[i]->index = static_cast<int>(i);
    list[i]->level = static_cast<int>(i) + 1;
    list[i]->isUnlocked = i == 0;
    list[i]->failCount = -1;
  }
  engine::Debug::Log("Reset Level ");
}

void StagesAsset::AddLevel(int maxLevel) {
  // Numbering goes on from the list's size: with 3 stages and maxLevel 5 it adds Level_4 and
  // Level_5, and with maxLevel 3 or less nothing.
  for (int n = static_cast<int>(list.size()) + 1; n <= maxLevel; ++n) {
    auto stage = std::make_shared<StageData>();
    stage->id = stage->name = "Level_" + std::to_string(n);
    stage->level = n;
    stage->shape = "line";
    stage->minArea = 0.3f;
    stage->maxArea = 2;
    list.push_back(std::move(stage));
  }
}

void StagesAsset::UpdateData(int id, const std::string& level, const std::string& shape, float percent, float min, float max) {
  // The id is matched against index, so after ResetData id 0 means level 1.
  Item stage = StageStatus(id);
  if (!stage) {
    engine::Debug::Log("Update Failed Level " + std::to_string(id));
    return;
  }
  stage->percentPass = percent;
  stage->minArea = min;
  stage->maxArea = max;
  stage->shape = shape;
  stage->name = stage->id = level;
}

// One walk serves both loading and saving. A key not named here makes Parse reject the file,
// except "list", which Parse and ToJson handle themselves.
void StagesAsset::VisitSettings(engine::FieldVisitor& v) {
  v("unlockCoinBase", unlockCoinBase);
  v("unlockCoinScale", unlockCoinScale);
  v("unlockCoinMax", unlockCoinMax);
  v("unlockAdsBase", unlockAdsBase);
  v("unlockAdsScale", unlockAdsScale);
  v("unlockAdsMax", unlockAdsMax);
  v("unlockLevelBase", unlockLevelBase);
  v("unlockLevelScale", unlockLevelScale);
  v("unlockStarBase", unlockStarBase);
  v("unlockStarScale", unlockStarScale);
  v("useRandom", useRandom);
}

std::shared_ptr<StagesAsset> StagesAsset::Parse(std::string_view text, std::string* error) {
  auto fail = [&](const std::string& why) -> std::shared_ptr<StagesAsset> {
    if (error) *error = why;
    return nullptr;
  };
  // Exceptions are off for this call, so broken text comes back as a discarded value and is tested
  // below.
  engine::Json j = engine::Json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
  auto asset = std::make_shared<StagesAsset>();
  engine::RefContext refs;
  try {
    // The settings without the list, the list taken out rather than copied.
    engine::Json items;
    bool hasList = false;
    if (auto it = j.find("list"); it != j.end()) {
      items = std::move(*it);
      hasList = true;
      // Left in place, the key would count as unknown below, since VisitSettings does not visit
      // it.
      j.erase("list");
    }
    engine::FieldVisitor visitor(engine::FieldVisitor::Mode::Load, j, refs);
    asset->VisitSettings(visitor);
    // Has to follow VisitSettings, which marks out the known keys.
    if (auto unknown = visitor.UnknownKeys({}); !unknown.empty()) return fail("unknown field \"" + unknown.front() + "\"");
    // A text without a list is accepted and gives an empty set; a list of the wrong type is not.
    if (hasList) {
      if (!items.is_array()) return fail("list: not a list");
      asset->list.reserve(items.size());
      for (size_t i = 0; i < items.size(); ++i) {
        auto stage = std::make_shared<StageData>();
        // Caught per item so that the message names the 0-based position, as in "list[4]: ...".
        try {
          engine::FieldCodec<StageData>::Load(items[i], *stage, refs);
        } catch (const engine::FieldError& e) {
          return fail("list[" + std::to_string(i) + "]: " + e.what());
        }
        asset->list.push_back(std::move(stage));
      }
    }
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  return asset;
}

std::shared_ptr<StagesAsset> StagesAsset::Load(const std::string& path) {
  std::optional<std::string> text = engine::AssetFiles::ReadText(path + ".json");
  if (!text) return nullptr;
  std::string error;
  std::shared_ptr<StagesAsset> asset = Parse(*text, &error);
  if (!asset) {
    engine::Debug::LogError("[StagesAsset] " + path + ": " + error);
    return nullptr;
  }
  // Stored without the ".json" ending, so path() can be given to Load again.
  asset->path_ = path;
  return asset;
}

std::string StagesAsset::ToJson() const {
  engine::Json j = engine::Json::object();
  engine::RefContext refs;
  engine::FieldVisitor visitor(engine::FieldVisitor::Mode::Save, j, refs);
  // The cast is needed because the walk shared with loading is not const.
  const_cast<StagesAsset*>(this)->VisitSettings(visitor);
  engine::Json items = engine::Json::array();
  for (const Item& stage : list) {
    engine::Json one;
    engine::FieldCodec<StageData>::Save(*stage, one, refs);
    items.push_back(std::move(one));
  }
  j["list"] = std::move(items);
  return j.dump(2);
}
