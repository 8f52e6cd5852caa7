/*
 * Lookups here tolerate a missing data manager, stage or object, so callers need no null checks of
 * their own.
 */
#include "game/screens/screen_common.h"

#include "engine/core/log.h"
#include "game/core/data_manager.h"

namespace screens {

int CurrentLevelNumber() {
  DataManager* data = DataManager::Instance();
  const auto& stage = data ? data->CurrentStage() : nullptr;
  if (!stage) {
    engine::Debug::LogWarning("[Screens] no current stage; level 0 is shown");
    return 0;
  }
  return stage->level;
}

void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.get()) {
    // Asking for the present state makes no SetActive call.
    if (go->activeSelf() != active) go->SetActive(active);
  }
}

}  // namespace screens
