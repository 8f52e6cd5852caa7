/*
 * Loads and saves the player's progress, starts the services that depend on it, and can refill a
 * level set from a spreadsheet. Load merges the unlocked saved stages into the level sets, then
 * waits for FirebaseManager, if there is one, before OnRemoteConfigReady starts ads and schedules
 * OnDataLoaded. Save gathers the stages again from the active set plus savedStages_, which Load
 * filled. Pausing and quitting both trigger a save.
 */
#include "game/core/data_manager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <exception>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/net/web_request.h"
#include "engine/tween/tween.h"
#include "game/core/number_text.h"
#include "game/framework/file_extend.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/app_open_ad_manager.h"
#include "game/monetization/firebase_manager.h"

ENGINE_COMPONENT(DataManager);

void engine::FieldCodec<GameConfig>::Save(const GameConfig& v, Json& j, RefContext& refs) {
  j = Json::object();
  FieldVisitor visitor(FieldVisitor::Mode::Save, j, refs);
  // SerialMembers is handed a mutable object, and v is const, so the visitor works on a copy.
  GameConfig copy = v;
  GameConfig::SerialMembers(visitor, copy);
}

void engine::FieldCodec<GameConfig>::Load(const Json& j, GameConfig& v, RefContext& refs) {
  if (!j.is_object()) detail::ThrowType("an object", j);
  // The visitor takes a mutable Json in both modes, hence the cast on a document that is only
  // being loaded.
  FieldVisitor visitor(FieldVisitor::Mode::Load, const_cast<Json&>(j), refs);
  GameConfig::SerialMembers(visitor, v);
  auto unknown = visitor.UnknownKeys({});
  // The members are visited before this check, so a throw here can leave v already changed.
  if (!unknown.empty()) throw FieldError("unknown field \"" + unknown.front() + "\"");
}

namespace {
constexpr float kAppOpenDelay = 3;
constexpr float kDataLoadedDelay = 4;

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

std::string PercentEncode(const std::string& text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned bytes keep c >> 4 within 0 to 15 and are valid arguments for isalnum. A space (0x20)
  // becomes %20, and a two-byte UTF-8 letter becomes two such groups.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// The rows of the spreadsheet export: {"columns": {"index": [...], "level": [...], ...}}.
struct Columns {
  std::vector<int> index;
  std::vector<std::string> level;
  std::vector<std::string> shape;
  std::vector<float> percentpass;
  std::vector<float> minarea;
  std::vector<float> maxarea;
  void VisitFields(engine::FieldVisitor& v) {
    v("index", index);
    v("level", level);
    v("shape", shape);
    v("percentpass", percentpass);
    v("minarea", minarea);
    v("maxarea", maxarea);
  }
};
struct StageUpdateData {
  Columns columns;
  void VisitFields(engine::FieldVisitor& v) { v("columns", columns); }
};
}  // namespace

const StagesAsset::Item& DataManager::CurrentStage() {
  // The function returns a reference, so the null item needs storage that outlives the call.
  static const StagesAsset::Item kNone;
  ::StagesAsset* set = StagesAsset();
  return set ? set->Current() : kNone;
}

void DataManager::SetCurrentStage(const StagesAsset::Item& stage) {
  if (::StagesAsset* set = StagesAsset()) set->SetCurrent(stage);
}

void DataManager::Start() { Load(); }

void DataManager::OnApplicationPause(bool paused) {
  if (paused) Save();
}

void DataManager::OnApplicationQuit() {
  Save();
  // The process may end right after quit: the save must be on the disk first.
  FileExtend::WaitForSaves();
}

void DataManager::Load() {
  const auto start = std::chrono::steady_clock::now();
  ::GameData fresh;
  savedStages_.clear();
  std::optional<::GameData> saved = FileExtend::LoadData<::GameData>(kSaveName);
  if (saved) {
    if (!saved->stages.empty()) {
      engine::Debug::LogError(std::to_string(saved->stages.size()));
      for (const StageData& stage : saved->stages) {
        // Locked stages are skipped, so progress saved on a stage that is still locked is not
        // merged here.
        if (!stage.isUnlocked) continue;
        if (stagesAsset) stagesAsset->LoadLevelFromData(stage);
        if (stagesAsset2) stagesAsset2->LoadLevelFromData(stage);
        // Kept aside so that Save can write back stages the active set does not hold.
        savedStages_.push_back(stage);
      }
    }
    // A save without a user record leaves the fresh default in place.
    if (saved->user) fresh.user = saved->user;
    engine::Debug::LogError("LoadData in " + NumberText(MillisecondsSince(start)) + "ms");
  }
  gameData = std::move(fresh);
  typeMap = gameData->typeMap;

  // The callback may run after this component is gone; the handle then yields null and nothing
  // happens.
  engine::Handle<DataManager> self(this);
  auto ready = [self] {
    if (DataManager* live = self.get()) live->OnRemoteConfigReady();
  };
  if (FirebaseManager* firebase = FirebaseManager::Instance()) {
    firebase->Init(ready);
  } else {
    engine::Debug::LogError("[LoadData] no FirebaseManager in the scene; starting without remote configuration");
    // Without the manager the same step runs at once, so ads and OnDataLoaded do not depend on its
    // presence.
    ready();
  }
  engine::Application::SetTargetFrameRate(60);
}

void DataManager::Save() {
  // Before Load has filled gameData there is nothing to write, so an early pause leaves the
  // existing file alone.
  if (!gameData) return;
  const auto start = std::chrono::steady_clock::now();
  // Rebuilt from scratch each time, otherwise repeated saves would pile up the same stages.
  gameData->stages.clear();
  ::StagesAsset* set = StagesAsset();
  if (set) {
    for (const auto& stage : set->stageSaveList()) gameData->stages.push_back(*stage);
  }
  for (const StageData& stage : savedStages_) {
    // Stages are matched by level, not by id. If the load kept levels A and B and the active set
    // lists A, only B is appended, so A is not written twice.
    const bool held = set && std::any_of(set->list.begin(), set->list.end(), [&](const auto& s) { return s->level == stage.level; });
    if (!held) gameData->stages.push_back(stage);
  }
  engine::Debug::LogError(std::to_string(gameData->stages.size()));
  engine::Debug::Log("ConvertData in " + NumberText(MillisecondsSince(start)) + "ms");
  FileExtend::SaveData(kSaveName, *gameData);
  engine::Debug::Log("SaveData in " + NumberText(MillisecondsSince(start)) + "ms");
}

void DataManager::OnRemoteConfigReady() {
  AdsManager::Init();
  // Both delays count from the moment configuration is ready, not from Load: the ad attempt comes
  // at 3 s and OnDataLoaded at 4 s. The ad manager is looked up when the delay ends, so it may
  // appear in the meantime.
  engine::Tween::DelayedCall(kAppOpenDelay, [] {
    if (AppOpenAdManager* appOpen = AppOpenAdManager::Instance()) appOpen->ShowAdIfAvailable(nullptr);
  }).SetLink(this);
  engine::Tween::DelayedCall(kDataLoadedDelay, [] {
    if (!OnDataLoaded.empty()) OnDataLoaded.Invoke();
  }).SetLink(this);
}

void DataManager::Reset() {
  // Removes the file and the preferences only; gameData in memory stays as it is.
  FileExtend::Delete(FileExtend::FileNameToPath(std::string(kSaveName) + ".gd"));
  engine::Prefs::DeleteAll();
  engine::Debug::Log("Reset game data");
}

void DataManager::ResetData() {
  try {
    // Both sets are checked before either is touched, so a missing one leaves the other unchanged.
    // The throw goes to the handler below, which logs it.
    if (!stagesAsset || !stagesAsset2) throw std::runtime_error("a level set is missing");
    stagesAsset->ResetData();
    stagesAsset2->ResetData();
    Reset();
    engine::Debug::Log("Reset and Update data to BUILD!!!");
  } catch (const std::exception& e) {
    engine::Debug::LogError("Please update and save DATA before build!!!");
    engine::Debug::LogError(e.what());
  }
}

engine::Routine DataManager::UpdateStageFromServer() {
  ResetData();
  const std::string url = sheetServiceUrl + "/api?id=" + PercentEncode(sheetId) + "&sheet=" + std::to_string(sheetIndex) + "&rows=false";
  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  request->Send();
  while (!request->isDone()) co_await engine::WaitForNextFrame{};
  if (request->result() != engine::WebRequestResult::Success || !request->downloadHandler()) {
    engine::Debug::LogError("Update " + std::to_string(sheetIndex) + " failed: " + request->error());
    co_return;
  }
  StageUpdateData data;
  // Malformed JSON and fields of the wrong type both throw; either way the routine logs and ends
  // before any row is applied.
  try {
    engine::Json j = engine::Json::parse(request->downloadHandler()->text());
    engine::RefContext refs;
    engine::FieldCodec<StageUpdateData>::Load(j, data, refs);
  } catch (const std::exception& e) {
    engine::Debug::LogError("Update " + std::to_string(sheetIndex) + " failed: " + e.what());
    co_return;
  }
  engine::Debug::Log("Update " + std::to_string(sheetIndex));
  ::StagesAsset* target = sheetIndex == 1 ? stagesAsset.get() : sheetIndex == 2 ? stagesAsset2.get() : nullptr;
  const Columns& c = data.columns;
  // Row i is made of the i-th entry of every column, so the shortest column sets the count: with
  // five entries in each but four levels, four rows are applied.
  const size_t rows = std::min({c.index.size(), c.level.size(), c.shape.size(), c.percentpass.size(), c.minarea.size(), c.maxarea.size()});
  // A sheetIndex other than 1 or 2, or an unassigned set, leaves nothing to update.
  if (!target) co_return;
  for (size_t i = 0; i < rows; ++i) target->UpdateData(c.index[i], c.level[i], c.shape[i], c.percentpass[i], c.minarea[i], c.maxarea[i]);
}

// The strings are the keys used in the data, so renaming one breaks its match with existing data.
// The loaded progress is not listed; it travels through FileExtend.
void DataManager::VisitFields(engine::FieldVisitor& v) {
  v("thumbnailAsset", thumbnailAsset);
  v("stagesAsset", stagesAsset);
  v("stagesAsset2", stagesAsset2);
  v("sheetIndex", sheetIndex);
  v("gameConfig", gameConfig);
  v("typeMap", typeMap);
  v("isSetupRemoteConfig", isSetupRemoteConfig);
  v("needUpdateLevel", needUpdateLevel);
  v("sheetServiceUrl", sheetServiceUrl);
  v("sheetId", sheetId);
}
