/*
 * Turns a finished stroke into a win or a counted failure. InitLevel starts the clock and
 * InitLevelInfo brings the level instance with its stage record; until a level has arrived,
 * OnCheckLevelPass does nothing. A pass runs the win steps and then posts FinishLevel, while a
 * miss raises the current stage's failCount. The handlers pass state to one another through
 * currentLevel, currentLevelData, useHint and startTime.
 */
#include "game/core/game_core_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "game/core/check_data.h"
#include "game/core/data_manager.h"
#include "game/core/effect_manager.h"
#include "game/framework/event_dispatcher.h"
#include "game/framework/vibrate_manager.h"
#include "game/monetization/analytics_payloads.h"
#include "game/monetization/firebase_manager.h"

ENGINE_COMPONENT(GameCoreManager);

namespace {
std::string LevelEvent(int level, const char* suffix) { return "Level_" + std::to_string(level) + suffix; }
}  // namespace

void GameCoreManager::OnEnable() {
  EventDispatcher* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::InitLevel, this, &GameCoreManager::InitLevelHandler);
  bus->RegisterListener(EventID::InitLevelInfo, this, &GameCoreManager::InitLevelInfoHandler);
  bus->RegisterListener(EventID::OnCheckLevelPass, this, &GameCoreManager::OnCheckLevelPassHandler);
  bus->RegisterListener(EventID::ShowHint, this, &GameCoreManager::ShowHintHandler);
}

void GameCoreManager::OnDisable() {
  if (EventDispatcher* bus = EventDispatcher::Existing()) {
    bus->RemoveListener(EventID::InitLevel, this, &GameCoreManager::InitLevelHandler);
    bus->RemoveListener(EventID::InitLevelInfo, this, &GameCoreManager::InitLevelInfoHandler);
    bus->RemoveListener(EventID::OnCheckLevelPass, this, &GameCoreManager::OnCheckLevelPassHandler);
    bus->RemoveListener(EventID::ShowHint, this, &GameCoreManager::ShowHintHandler);
  }
}

void GameCoreManager::InitLevelHandler(const EventPayload&) { startTime = engine::Time::realtimeSinceStartupAsDouble(); }

// A payload without a level clears currentLevel, which turns judging off. The stage record is
// found by comparing names, so the instance must carry its stage's name when this event is posted;
// LevelManager sets it just before.
void GameCoreManager::InitLevelInfoHandler(const EventPayload& param) {
  const auto* level = param.Get<Level*>();
  currentLevel = level ? *level : nullptr;
  currentLevelData = nullptr;
  if (Level* live = currentLevel.get()) {
    if (StagesAsset* set = DataManager::Instance()->StagesAsset()) {
      for (const auto& stage : set->list) {
        if (stage->name == live->gameObject()->name()) {
          currentLevelData = stage;
          break;
        }
      }
    }
    if (!currentLevelData) engine::Debug::LogWarning("[GameCore] no stage is named " + live->gameObject()->name() + "; judging by the current stage");
  }
  // Cleared for each new level, because a win with a hint is reported as such and gets no
  // completion time.
  useHint = false;
}

void GameCoreManager::ShowHintHandler(const EventPayload&) { useHint = true; }

void GameCoreManager::OnCheckLevelPassHandler(const EventPayload& param) {
  const CheckData* data = param.Get<CheckData>();
  if (!data || !currentLevel) return;
  // Three conditions together: the right size, at least one probe on a "Hint" area and none on a
  // "Wall".
  const bool pass = PassSize(data->lineRenderer.get()) && data->touchHint && !data->touchWall;
  if (pass) {
    engine::Debug::Log("Pass Level");
    // Runs before FinishLevel is posted, so listeners of that event already find the next stage
    // selected and the game saved.
    WinHandle();
    EventDispatcher::Instance()->PostEvent(EventID::FinishLevel, nullptr);
    return;
  }
  if (const auto& stage = DataManager::Instance()->CurrentStage()) stage->failCount += 1;
}

// Example: a stroke box 2 wide and 3 high over an answer picture of 4 by 2 gives 6 / 8 = 0.75,
// which passes with bounds 0.5 and 1.2. A flat stroke 2 long counts as 2 by 0.15, so its ratio is
// 0.3 / 8 = 0.0375 instead of zero.
bool GameCoreManager::PassSize(const engine::LineRenderer* line) {
  Level* level = currentLevel.get();
  if (!line || !level || line->positionCount() == 0) return false;
  std::shared_ptr<StageData> stage = currentLevelData ? currentLevelData : DataManager::Instance()->CurrentStage();
  engine::SpriteRenderer* answer = level->drawObject.get();
  if (!stage || !answer) {
    engine::Debug::LogError("[GameCore] the level has no stage or no answer picture to measure strokes by");
    return false;
  }
  // The stroke's own box: it starts at the first point and grows.
  const engine::Vector3 first = line->WorldPosition(0);
  float minX = first.x, maxX = first.x, minY = first.y, maxY = first.y;
  for (int i = 1; i < line->positionCount(); ++i) {
    const engine::Vector3 p = line->WorldPosition(i);
    maxY = std::max(maxY, p.y);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    minX = std::min(minX, p.x);
  }
  const float height = std::max(maxY - minY, kMinSide);
  const float width = std::max(maxX - minX, kMinSide);
  const engine::Vector3 size = answer->bounds().size();
  const float area = size.x * size.y;
  // Written as a negation so that a NaN area is refused along with zero; the division below needs
  // a positive area.
  if (!(area > 0)) {
    engine::Debug::LogError("[GameCore] the answer picture of " + level->gameObject()->name() + " has no area");
    return false;
  }
  const float ratio = height * width / area;
  return stage->minArea < ratio && ratio < stage->maxArea;
}

void GameCoreManager::WinHandle() {
  DataManager* data = DataManager::Instance();
  StagesAsset* set = data->StagesAsset();
  const auto current = set ? set->Current() : nullptr;
  if (current) {
    data->needUpdateLevel.push_back(current->index);
    if (auto next = set->GetNext(current->index)) {
      // A locked successor marks the first clear, so replays report nothing. The test has to come
      // before isUnlocked is set below. Without a next stage nothing is reported and the selection
      // stays.
      if (!next->isUnlocked) {
        Feature_LEVEL_STATUS status;
        status.Level = std::to_string(current->level);
        status.FailCount = std::to_string(current->failCount);
        status.UseHint = useHint ? Feature_LEVEL_STATUS::USE_HINT::_yes : Feature_LEVEL_STATUS::USE_HINT::_no;
        FirebaseManager::LogEvent(status);
        FirebaseManager::LogEvent(LevelEvent(current->level, "_complete"));
        if (!useHint) {
          const double seconds = engine::Time::realtimeSinceStartupAsDouble() - startTime;
          // Bounds belong to the slower bucket: 4.9 s gives l5, exactly 5 s gives l12 and exactly
          // 12 s gives h12.
          const char* bucket = seconds < 5 ? "_completetime_l5" : seconds < 12 ? "_completetime_l12" : "_completetime_h12";
          FirebaseManager::LogEvent(LevelEvent(current->level, bucket));
        }
      }
      engine::Debug::LogError("unlock " + std::to_string(next->level));
      next->isUnlocked = true;
      data->SetCurrentStage(next);
    }
  }
  // Saved after the unlock and the new selection, so that both are in place when the save is
  // written.
  data->Save();
  VibrateManager::Haptic();
  EffectManager::SpawnEfxWin();
}

void GameCoreManager::OnApplicationFocus(bool focus) {
  const auto& stage = DataManager::Instance()->CurrentStage();
  const std::string level = stage ? std::to_string(stage->level) : "0";
  const std::string fails = stage ? std::to_string(stage->failCount) : "0";
  if (focus) {
    Feature_SESSION_START start;
    start.Level = level;
    start.FailCount = fails;
    FirebaseManager::LogEvent(start);
  } else {
    Feature_SESSION_END end;
    end.Level = level;
    end.FailCount = fails;
    FirebaseManager::LogEvent(end);
  }
}

void GameCoreManager::VisitFields(engine::FieldVisitor& v) {
  v("currentLevel", currentLevel);
  v("useHint", useHint);
}
