#pragma once
// Loads the current level's template (keeping a small cache), replaces the previous level
// instance with a new child, reports the level start and announces the instance.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/event.h"
#include "game/core/level.h"
#include "game/framework/event_payload.h"

class LevelManager : public engine::Component {
 public:
  static constexpr int kMaxCachedTemplates = 10;
  static constexpr float kUnloadDelay = 3;

  std::vector<engine::Handle<Level>> listLevel;
  engine::Handle<Level> levelTemplate;
  engine::Handle<Level> levelInstance;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void LoadLevel();
  void DataManager_OnLoaded();
  void InitLevelHandler(const EventPayload& param);
  // Empties the cache when it holds more than maxLevelUse templates; releases unused resources.
  void UnloadLevel(int maxLevelUse);

  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Event<>::Token dataLoadedToken_ = 0;
};
