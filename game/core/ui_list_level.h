#pragma once
// The level-list panel. Opened by ShowListLevel (through the game screen) and closed by
// HideListLevel; while open, the collapsible banner neither counts down nor reloads
// (AdmobManager::m_IsOpenPopupLevel), and leaving the list by any path clears that flag. The rows
// are built when the panel first opens; later openings refresh the rows of the levels cleared
// since (and of the levels those clears unlocked), ask every row for a fresh native ad and scroll
// the current level's row to the top. The banner's expand/collapse key hides every row's ad and
// shows it again (a row's ad shows only once loaded and while the banner is collapsed).

#include <vector>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/recycling_list_view.h"
#include "engine/ui/rect_transform.h"
#include "game/core/ui_level.h"
#include "game/framework/event_payload.h"
#include "game/framework/ui_core.h"

class UIListLevel : public UICore {
 public:
  engine::Handle<engine::RectTransform> content;
  engine::Handle<engine::GameObject> sr;
  engine::Handle<UILevelGroup> levelGroupTemplate;
  engine::Handle<engine::Button> btnBack;
  engine::Handle<engine::Button> btnSetting;
  engine::Handle<engine::RecyclingListView> m_ListView;
  std::vector<engine::Handle<UILevelGroup>> m_UILevelGroups;
  int m_LevelPerGroup = 3;
  bool loopgridInit = false;

  using UICore::Show;
  void Show();
  void createButton();
  engine::ListViewItem* OnGetItemByIndex(engine::RecyclingListView* listView, int row);
  void RequestNative();
  void OnHideNative(const EventPayload& payload);
  void OnShowNative(const EventPayload& payload);
  int GetTotalRow(int totalLevel) const;
  int GetRowByLevelIndex(int index) const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void OnHideListLevel(const EventPayload& payload);
  static void ClearOpenFlag();
};
