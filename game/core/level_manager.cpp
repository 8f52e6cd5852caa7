/*
 * Builds the playable level whenever InitLevel arrives. The data-ready event posts the first
 * InitLevel; the handler then takes the current stage, finds or loads its template, swaps the
 * child instance and posts InitLevelInfo with the new one. listLevel caches templates between
 * levels, and a delayed call trims it.
 */
#include "game/core/level_manager.h"

#include <string>

#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "game/core/data_manager.h"
#include "game/framework/event_dispatcher.h"
#include "game/framework/music_manager.h"
#include "game/monetization/firebase_manager.h"

ENGINE_COMPONENT(LevelManager);

namespace {
constexpr const char* kFallbackTemplate = "Level/Level_1";
}  // namespace

void LevelManager::Awake() {
  // OnDataLoaded is static and can outlive this component, so the callback holds a handle and
  // checks it instead of capturing this.
  engine::Handle<LevelManager> self(this);
  dataLoadedToken_ = DataManager::OnDataLoaded.Add([self] {
    if (LevelManager* live = self.get()) live->DataManager_OnLoaded();
  });
}

void LevelManager::OnDestroy() {
  // Token 0 stands for no subscription, so a second call removes nothing.
  if (dataLoadedToken_ != 0) DataManager::OnDataLoaded.Remove(dataLoadedToken_);
  dataLoadedToken_ = 0;
}

void LevelManager::Start() { LoadLevel(); }

void LevelManager::LoadLevel() { listLevel.clear(); }

void LevelManager::OnEnable() { EventDispatcher::Instance()->RegisterListener(EventID::InitLevel, this, &LevelManager::InitLevelHandler); }

void LevelManager::OnDisable() {
  if (EventDispatcher* bus = EventDispatcher::Existing()) bus->RemoveListener(EventID::InitLevel, this, &LevelManager::InitLevelHandler);
}

void LevelManager::DataManager_OnLoaded() {
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  MusicManager::Play({}, 0, true, 0.5f, 0);
}

void LevelManager::InitLevelHandler(const EventPayload&) {
  const auto stage = DataManager::Instance()->CurrentStage();
  if (!stage) {
    engine::Debug::LogError("[LevelManager] no level set to play");
    return;
  }
  engine::Debug::Log("LEVEL " + std::to_string(stage->level) + " " + stage->name);

  levelTemplate = nullptr;
  // A cached template is recognised by its object name, which has to equal the stage's name for a
  // hit.
  for (const auto& cached : listLevel) {
    if (Level* level = cached.get(); level && level->gameObject()->name() == stage->name) {
      levelTemplate = cached;
      break;
    }
  }
  if (!levelTemplate) {
    if (Level* loaded = engine::Resources::Load<Level>("Level/" + stage->name)) {
      levelTemplate = loaded;
      listLevel.push_back(levelTemplate);
    } else {
      // The fallback is not cached here, so the stage's own template is tried again next time.
      levelTemplate = engine::Resources::Load<Level>(kFallbackTemplate);
    }
  }
  Level* source = levelTemplate.get();
  if (!source) {
    engine::Debug::LogError(std::string("[LevelManager] no level template, not even ") + kFallbackTemplate);
    return;
  }

  // The child list is copied first, so the walk does not depend on what Destroy does to the
  // original.
  const std::vector<engine::Transform*> previous = transform()->children();
  for (engine::Transform* child : previous) engine::Object::Destroy(child->gameObject());

  Level* instance = engine::Object::Instantiate(source, transform());
  // GameCoreManager finds the stage record by this name, so it must be set before InitLevelInfo is
  // posted.
  instance->gameObject()->SetName(source->gameObject()->name());
  levelInstance = instance;

  FirebaseManager::LogEvent("Level_start");
  // A failCount of -1 marks a stage never started. Its first start logs, for level 7,
  // "Level_7_start"; the 0 set here keeps that event from repeating and lets failures count from
  // zero.
  if (stage->failCount == -1) {
    FirebaseManager::LogEvent("Level_" + std::to_string(stage->level) + "_start");
    stage->failCount = 0;
  }

  EventDispatcher::Instance()->PostEvent(EventID::InitLevelInfo, instance);

  engine::Tween::DelayedCall(kUnloadDelay, [this] { UnloadLevel(kMaxCachedTemplates); }).SetLink(this);
}

void LevelManager::UnloadLevel(int maxLevelUse) {
  // The cache is emptied whole, not trimmed to size: ten templates stay, an eleventh clears them
  // all. Dropping the handles comes before the release of unused assets.
  if (static_cast<int>(listLevel.size()) > maxLevelUse) listLevel.clear();
  engine::Resources::UnloadUnusedAssets();
}

void LevelManager::VisitFields(engine::FieldVisitor& v) {
  v("listLevel", listLevel);
  v("levelTemplate", levelTemplate);
  v("levelInstance", levelInstance);
}
