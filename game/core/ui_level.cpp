/*
 * Fills the cells of the level list and starts a level when its cell is tapped. A row hands each
 * cell a level index and the furthest unlocked stage; the cell takes its look from the stage
 * record and remembers the index for the tap. Cells are refilled as rows are reused, so each fill
 * has to set both the shown and the hidden parts.
 */
#include "game/core/ui_level.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/core/data_manager.h"
#include "game/framework/event_dispatcher.h"
#include "game/monetization/firebase_manager.h"
#include "game/monetization/native_ads.h"

ENGINE_COMPONENT(UILevel);
ENGINE_COMPONENT(UILevelGroup);

namespace {

void SetActive(const engine::Handle<engine::GameObject>& handle, bool active) {
  if (engine::GameObject* go = handle.get(); go && go->activeSelf() != active) go->SetActive(active);
}

}  // namespace

void UILevel::Start() {
  // The cell's tap; bound once per cell (copies made from a bound template get their own).
  if (bound_) return;
  if (engine::Button* b = btn.get()) {
    // Set only once a button is found, so a cell without one is not marked as bound.
    bound_ = true;
    // The listener holds a handle and resolves it at each tap, so it does nothing once the cell is
    // gone.
    engine::Handle<UILevel> self(this);
    b->onClick().AddListener([self] {
      if (UILevel* cell = self.get()) cell->GoToLevel();
    });
  }
}

void UILevel::FillData(int levelIndex) {
  DataManager* data = DataManager::Instance();
  StagesAsset* set = data ? data->StagesAsset() : nullptr;
  FillData(levelIndex, set ? set->MaxStageUnlock() : nullptr);
}

void UILevel::FillData(int levelIndex, const std::shared_ptr<StageData>& max) {
  index = levelIndex;
  DataManager* data = DataManager::Instance();
  StagesAsset* set = data ? data->StagesAsset() : nullptr;
  const int count = set ? static_cast<int>(set->list.size()) : 0;
  // Hides the spare cells of the last row: with 10 levels in rows of three, row 3 shows index 9
  // and hides 10 and 11. Without a level set count is 0, so an index of 0 or more also ends here
  // and set is not null below; levelIndex must not be negative.
  if (index >= count) {
    gameObject()->SetActive(false);
    return;
  }
  // A cell hidden for a short row shows again when its row view is reused for a full row.
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
  StagesAsset::Item stage = set->StageStatus(index);
  if (!stage) return;
  const bool locked = !stage->isUnlocked;
  SetActive(iconLock, locked);
  // This is the lock on play: neither GoToLevel nor StageSelect checks isUnlocked.
  if (engine::Button* b = btn.get()) b->SetInteractable(!locked);
  engine::Text* label = text.get();
  engine::Image* picture = img.get();
  if (!locked) {
    // Compares pointers, not level numbers, so max must come from the same set and not be a copy.
    const bool isMax = stage == max;
    if (label) label->SetText(isMax ? std::to_string(stage->level) : "");
    SetActive(selected, isMax);
    if (picture) {
      if (isMax) {
        picture->SetSprite(current);
      } else {
        ThumbnailManager* thumbnails = data->ThumbnailAsset();
        // The stage's name must equal the last part of a thumbnail path; otherwise the first
        // thumbnail is shown.
        picture->SetSprite(thumbnails ? thumbnails->getSpriteByLevel(stage->name) : nullptr);
      }
    }
  } else {
    if (label) label->SetText(std::to_string(stage->level));
    SetActive(selected, false);
    if (picture) picture->SetSprite(sprLock);
  }
}

void UILevel::GoToLevel() {
  DataManager* data = DataManager::Instance();
  StagesAsset* set = data ? data->StagesAsset() : nullptr;
  if (!set) return;
  // Selected before the events go out, so a listener that reads the current stage finds the tapped
  // one.
  const StagesAsset::Item& now = set->StageSelect(index);
  if (now) FirebaseManager::LogEvent("Level_" + std::to_string(now->level) + "_replay");
  EventDispatcher::Instance()->PostEvent(EventID::HideListLevel);
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
}

void UILevel::VisitFields(engine::FieldVisitor& v) {
  v("img", img);
  v("text", text);
  v("unlock", unlock);
  v("iconLock", iconLock);
  v("selected", selected);
  v("btn", btn);
  v("current", current);
  v("done", done);
  v("sprLock", sprLock);
  v("index", index);
}

void UILevelGroup::SetData(int row) {
  DataManager* data = DataManager::Instance();
  StagesAsset* set = data ? data->StagesAsset() : nullptr;
  const StagesAsset::Item max = set ? set->MaxStageUnlock() : nullptr;
  const int k = static_cast<int>(m_UILevels.size());
  for (int i = 0; i < k; ++i) {
    // Row 2 with three cells shows indexes 6, 7 and 8. The cell count here must match the panel's
    // m_LevelPerGroup, or levels are skipped or repeated between rows. An empty handle still uses
    // up its index.
    if (UILevel* cell = m_UILevels[static_cast<size_t>(i)].get()) cell->FillData(i + row * k, max);
  }
}

void UILevelGroup::SetShowNative(bool isShow) {
  if (NativeAdsListLevel* native = m_Native.get()) native->ShowNative(isShow);
}

void UILevelGroup::RequestNative() {
  if (NativeAdsListLevel* native = m_Native.get()) native->RequestNative();
}

void UILevelGroup::VisitFields(engine::FieldVisitor& v) {
  v("m_UILevels", m_UILevels);
  v("m_Native", m_Native);
}
