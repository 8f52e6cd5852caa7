/*
 * Runs the level-list panel: it raises the open flag, plays the show animation and fills a
 * recycling list with rows of levels. Show leads to createButton, which sets up the list view once
 * and on later openings only brings it up to date. The list view calls back into OnGetItemByIndex
 * for each row it needs, and that method also collects the row groups to which the banner events
 * are passed on. The flag is cleared from several exits, so clearing it twice must stay harmless.
 */
#include "game/core/ui_list_level.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_mask_2d.h"
#include "game/core/data_manager.h"
#include "game/framework/event_dispatcher.h"
#include "game/framework/object_pool.h"
#include "game/monetization/admob_manager.h"

ENGINE_COMPONENT(UIListLevel);

namespace {

bool BannerCollapsed() {
  AdmobManager* admob = AdmobManager::Instance();
  // Without an ad manager the answer is false, so rows are filled with their ads hidden.
  return admob ? admob->isCloseCollap : false;
}

}  // namespace

void UIListLevel::ClearOpenFlag() {
  if (AdmobManager* admob = AdmobManager::Instance()) admob->m_IsOpenPopupLevel = false;
}

void UIListLevel::OnEnable() {
  EventDispatcher* bus = EventDispatcher::Instance();
  bus->RegisterListener(EventID::OnOpenCollapible, this, &UIListLevel::OnHideNative);
  bus->RegisterListener(EventID::OnCloseCollapible, this, &UIListLevel::OnShowNative);
  bus->RegisterListener(EventID::HideListLevel, this, &UIListLevel::OnHideListLevel);
}

// Mirrors OnEnable: each listener added there needs its removal here, or the bus would keep
// calling a disabled panel. Existing() may give null, and then there is nothing to remove.
void UIListLevel::OnDisable() {
  if (EventDispatcher* bus = EventDispatcher::Existing()) {
    bus->RemoveListener(EventID::OnOpenCollapible, this, &UIListLevel::OnHideNative);
    bus->RemoveListener(EventID::OnCloseCollapible, this, &UIListLevel::OnShowNative);
    bus->RemoveListener(EventID::HideListLevel, this, &UIListLevel::OnHideListLevel);
  }
  ClearOpenFlag();
}

void UIListLevel::Start() {
  // Rows scrolled partly out of the list are cut at its edges.
  if (engine::RecyclingListView* view = m_ListView.get(); view && !view->GetComponent<engine::RectMask2D>()) {
    view->gameObject()->AddComponent<engine::RectMask2D>();
  }
  if (UILevelGroup* tpl = levelGroupTemplate.get()) ObjectPoolExtensions::CreatePool(tpl, 5);
  if (engine::Button* back = btnBack.get()) {
    // Captures nothing: the flag helper is static and the bus is global, so the listener does not
    // depend on the panel's lifetime.
    back->onClick().AddListener([] {
      ClearOpenFlag();
      EventDispatcher::Instance()->PostEvent(EventID::HideListLevel);
    });
  }
  if (engine::Button* setting = btnSetting.get()) {
    setting->onClick().AddListener([] { EventDispatcher::Instance()->PostEvent(EventID::ShowSetting); });
  }
}

void UIListLevel::Show() {
  if (AdmobManager* admob = AdmobManager::Instance()) admob->m_IsOpenPopupLevel = true;
  UIAnimation* a = anim.get();
  if (!a) {
    engine::Debug::LogError("[UICore] " + name() + " has no UIAnimation to show");
    // With no animation to run the callback, the list is filled directly.
    createButton();
    return;
  }
  engine::Handle<UIListLevel> self(this);
  a->Show(
      [self] {
        if (UIListLevel* list = self.get()) list->createButton();
      },
      UIAnimation::TweenCallback{}, true);
}

void UIListLevel::OnHideListLevel(const EventPayload&) { ClearOpenFlag(); }

void UIListLevel::createButton() {
  engine::RecyclingListView* view = m_ListView.get();
  DataManager* data = DataManager::Instance();
  StagesAsset* set = data->StagesAsset();
  if (!view || !set) {
    engine::Debug::LogError("[UIListLevel] no list view or no level set");
    return;
  }
  const StagesAsset::Item& current = data->CurrentStage();
  // With no current stage the list opens at row 0, and the scroll at the end is skipped.
  const int currentRow = current ? GetRowByLevelIndex(current->index) : 0;
  if (loopgridInit) {
    // Rows made during the first opening ask for their ad in OnGetItemByIndex, so only later
    // openings ask here.
    RequestNative();
  } else {
    engine::Handle<UIListLevel> self(this);
    // Opened at the current level's row: the rows above it are never made.
    view->InitListView(
        GetTotalRow(static_cast<int>(set->list.size())),
        [self](engine::RecyclingListView* list, int row) -> engine::ListViewItem* {
          UIListLevel* panel = self.get();
          return panel ? panel->OnGetItemByIndex(list, row) : nullptr;
        },
        currentRow);
    loopgridInit = true;
  }
  // The cleared levels' rows, and the rows of the levels their clears unlocked.
  std::vector<int> rows;
  for (int i : data->needUpdateLevel) {
    // With three levels per row, clearing index 2 refreshes rows 0 and 1, while clearing index 3
    // gives row 1 twice and refreshes it once.
    for (int level : {i, i + 1}) {
      const int row = GetRowByLevelIndex(level);
      // The level after the last one can fall in a row that does not exist: with 9 levels,
      // clearing index 8 also yields row 3 of a list whose rows end at 2.
      if (row < view->itemTotalCount() && std::find(rows.begin(), rows.end(), row) == rows.end()) {
        rows.push_back(row);
        view->RefreshItemByItemIndex(row);
      }
    }
    engine::Debug::LogError("UPDATE: " + std::to_string(i));
  }
  // Emptied only after the loop has used it, so the next opening refreshes just the levels cleared
  // from now on.
  data->needUpdateLevel.clear();
  if (current) view->MovePanelToItemIndex(currentRow, 0);
}

engine::ListViewItem* UIListLevel::OnGetItemByIndex(engine::RecyclingListView* listView, int row) {
  engine::ListViewItem* item = listView ? listView->NewListViewItem() : nullptr;
  if (!item) return nullptr;
  UILevelGroup* group = item->GetComponent<UILevelGroup>();
  if (!group) {
    engine::Debug::LogError("[UIListLevel] the row template has no UILevelGroup");
    // The item is still handed back, so the list keeps its row, though without level data.
    return item;
  }
  // True only the first time this item is used. A recycled item keeps the mark, so its group is
  // not collected twice and does not ask for another ad on every scroll.
  if (!item->isInitHandlerCalled) {
    item->isInitHandlerCalled = true;
    m_UILevelGroups.push_back(group);
    group->RequestNative();
  }
  // Runs on every use, since a recycled row still shows the levels of its former position.
  group->SetData(row);
  group->SetShowNative(BannerCollapsed());
  return item;
}

void UIListLevel::RequestNative() {
  for (auto& handle : m_UILevelGroups) {
    if (UILevelGroup* group = handle.get()) group->RequestNative();
  }
}

void UIListLevel::OnHideNative(const EventPayload&) {
  for (auto& handle : m_UILevelGroups) {
    if (UILevelGroup* group = handle.get()) group->SetShowNative(false);
  }
}

void UIListLevel::OnShowNative(const EventPayload&) {
  for (auto& handle : m_UILevelGroups) {
    if (UILevelGroup* group = handle.get()) group->SetShowNative(true);
  }
}

int UIListLevel::GetTotalRow(int totalLevel) const {
  if (m_LevelPerGroup <= 0) return 0;
  // Rounds up so a part-filled row counts: 10 levels in threes give 12 / 3 = 4 rows, 9 give 11 / 3
  // = 3, and 0 give 0.
  return (totalLevel + m_LevelPerGroup - 1) / m_LevelPerGroup;
}

int UIListLevel::GetRowByLevelIndex(int index) const {
  if (m_LevelPerGroup <= 0) return 0;
  // Indexes 3 to 5 give row 1 with three per row. The first case also keeps negative indexes at
  // row 0, where -4 / 3 would give -1.
  return index < m_LevelPerGroup ? 0 : index / m_LevelPerGroup;
}

// The collected groups and loopgridInit are left out because they are state built up while the
// panel runs.
void UIListLevel::VisitFields(engine::FieldVisitor& v) {
  UICore::VisitFields(v);
  v("content", content);
  v("sr", sr);
  v("levelGroupTemplate", levelGroupTemplate);
  v("btnBack", btnBack);
  v("btnSetting", btnSetting);
  v("m_ListView", m_ListView);
  v("m_LevelPerGroup", m_LevelPerGroup);
}
