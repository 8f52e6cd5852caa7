/*
 * Assembles the level list's object tree by hand and returns the handles a test needs to drive and
 * inspect it. BuildLevelList creates the data first, then canvas, panel and view, and last the row
 * template that the view repeats. Every node of the panel is placed through Rect, and references
 * between components are assigned directly. The caller then steps the engine, and the rows come
 * from the template and the stage set.
 */
#pragma once
// The level list built in code as the game scene lays it out: a 1080 x 1920 canvas, the panel
// with its animator, a list view `viewport` units tall over rows of 560 (24 apart) made from a row
// template of three cells and a native-ad view, the UI root, the data manager with the active
// level set, thumbnails for every level, and the collapsible banner's manager. Nothing runs
// before the first frame.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/render2d/sprite.h"
#include "engine/render2d/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/recycling_list_view.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/data_manager.h"
#include "game/core/ui_list_level.h"
#include "game/framework/ui_animation.h"
#include "game/framework/ui_manager.h"
#include "game/monetization/admob_manager.h"
#include "game/monetization/native_ads.h"

namespace game_testing {

// Levels "Level_1".."Level_<count>"; the first `unlocked` are unlocked and the last of them is
// the current one.
inline std::vector<StageData> Levels(int count, int unlocked = 1) {
  // With unlocked at 0, or greater than count, no stage is selected, because no index equals
  // unlocked - 1. With Levels(9, 4), levels 1 to 4 are unlocked and level 4 is the current one.
  std::vector<StageData> out;
  for (int i = 0; i < count; ++i) {
    StageData s;
    s.name = s.id = "Level_" + std::to_string(i + 1);
    s.index = i;
    s.level = i + 1;
    s.isUnlocked = i < unlocked;
    s.isSelected = i == unlocked - 1;
    out.push_back(s);
  }
  return out;
}


// The raw pointers do not own their objects. admob stays null when the list is built without it.
// The two sprites are the very ones given to each cell, so a test can compare a cell's picture by
// pointer.
struct LevelListParts {
  DataManager* data = nullptr;
  UIListLevel* list = nullptr;
  engine::RecyclingListView* view = nullptr;
  UILevelGroup* rowTemplate = nullptr;
  AdmobManager* admob = nullptr;
  std::shared_ptr<engine::Sprite> current;
  std::shared_ptr<engine::Sprite> lock;
};

// Height plus spacing gives a pitch of 584, so row n starts 584 * n below the top, and three rows
// with their two gaps take 1728.
inline constexpr float kRowHeight = 560;
inline constexpr float kRowSpacing = 24;

// size is added to the span between the anchors. With equal anchors it is the size itself; with
// anchors from (0, 0) to (1, 1), a size of (-28, -28) inside a 300 x 360 cell leaves 272 x 332.
inline engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                                   engine::Vector2 anchorMax, engine::Vector2 pivot, engine::Vector2 position,
                                   engine::Vector2 size) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  // The cast holds because CreateWith made the object with a RectTransform as its transform.
  auto* rt = static_cast<engine::RectTransform*>(go->transform());
  rt->SetAnchorMin(anchorMin);
  rt->SetAnchorMax(anchorMax);
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition(position);
  rt->SetSizeDelta(size);
  return rt;
}

inline std::shared_ptr<engine::Sprite> PlainSprite(const std::string& name) {
  auto texture = std::make_shared<engine::Texture2D>(4, 4);
  // The pictures differ by name and identity only; no pixels are drawn into them here.
  texture->SetName(name);
  return engine::Sprite::Create(texture, {0, 0, 4, 4});
}

// Level i of the set is "Level_<i+1>"; thumbnails are listed at "Thumbs/Level_<n>" (the caller
// writes the pictures it wants to exist).
inline LevelListParts BuildLevelList(std::vector<StageData> stages, float viewport, bool withAdmob = true) {
  LevelListParts parts;
  engine::Screen::SetSize(1080, 1920);
  engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
  engine::GameObject::CreateWith<engine::RectTransform>("UIManager")->AddComponent<UIManager>();

  parts.data = engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
  parts.data->SetEnabled(false);  // no save file read: the set below is the whole state
  parts.data->typeMap = 0;
  auto thumbnails = std::make_shared<ThumbnailManager>();
  // Entries follow the order of the stages, so entry i belongs to the stage at index i.
  for (const StageData& s : stages) thumbnails->thumbnailsLevel.push_back("Thumbs/" + s.name);
  parts.data->thumbnailAsset = thumbnails;
  parts.data->stagesAsset = std::make_shared<StagesAsset>(stages);
  parts.data->stagesAsset2 = std::make_shared<StagesAsset>(stages);

  // Leaving the manager out lets a test run the list where there is no ad manager at all.
  if (withAdmob) parts.admob = engine::GameObject::Create("AdmobManager")->AddComponent<AdmobManager>();

  engine::GameObject* canvasObject = engine::GameObject::CreateWith<engine::RectTransform>("LevelList");
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetReferenceResolution({1080, 1920});
  // Matching by width alone, with a screen as wide as the reference, gives a scale of 1, so canvas
  // units equal pixels and taps can be aimed with layout numbers.
  canvas->SetMatchWidthOrHeight(0);

  engine::RectTransform* panel = Rect("UIListLevel", canvasObject->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  panel->gameObject()->AddComponent<engine::Image>();
  parts.list = panel->gameObject()->AddComponent<UIListLevel>();
  UIAnimation* anim = panel->gameObject()->AddComponent<UIAnimation>();
  anim->animationIn = UIAnimation::Type::FadeIn;
  anim->animationOut = UIAnimation::Type::FadeOut;
  parts.list->anim = anim;

  for (const char* name : {"btnBack", "btnSetting"}) {
    engine::RectTransform* b = Rect(name, panel, {0, 1}, {0, 1}, {0, 1}, {30, -40}, {200, 110});
    // Moves the second button clear of the first: they cover x 30 to 230 and 300 to 500.
    if (std::string(name) == "btnSetting") b->SetAnchoredPosition({300, -40});
    b->gameObject()->AddComponent<engine::Image>();
    auto* button = b->gameObject()->AddComponent<engine::Button>();
    (std::string(name) == "btnBack" ? parts.list->btnBack : parts.list->btnSetting) = button;
  }

  engine::RectTransform* viewRect = Rect("ListView", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {1080, viewport});
  viewRect->gameObject()->AddComponent<engine::Image>();
  parts.view = viewRect->gameObject()->AddComponent<engine::RecyclingListView>();
  // Pinned to the top edge and as wide as the view, it starts with no height of its own.
  engine::RectTransform* content = Rect("Content", viewRect, {0, 1}, {1, 1}, {0.5f, 1}, {}, {});
  parts.view->content = content;
  parts.view->itemSpacing = kRowSpacing;
  parts.list->m_ListView = parts.view;
  parts.list->content = content;

  parts.current = PlainSprite("current");
  parts.lock = PlainSprite("lock");
  // The template hangs under the panel, beside the view, so it is not among the rows inside
  // Content.
  engine::RectTransform* row = Rect("LevelGroup", panel, {0, 1}, {1, 1}, {0.5f, 1}, {}, {0, kRowHeight});
  parts.rowTemplate = row->gameObject()->AddComponent<UILevelGroup>();
  for (int i = 0; i < 3; ++i) {
    // Cell centres lie at -340, 0 and 340 from the row's middle. At 300 wide they leave gaps of
    // 40, and the outer edges at 490 leave 50 to each side of the 1080 row.
    engine::RectTransform* cellRect =
        Rect("Level_" + std::to_string(i), row, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {static_cast<float>(i - 1) * 340, -10}, {300, 360});
    cellRect->gameObject()->AddComponent<engine::Image>();
    auto* button = cellRect->gameObject()->AddComponent<engine::Button>();
    auto* cell = cellRect->gameObject()->AddComponent<UILevel>();
    cell->btn = button;
    cell->img = Rect("Picture", cellRect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-28, -28})->gameObject()->AddComponent<engine::Image>();
    // Picture and number cover the cell, so they must let taps through to the image that carries
    // the button.
    cell->img->SetRaycastTarget(false);
    cell->text = Rect("Number", cellRect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {})->gameObject()->AddComponent<engine::Text>();
    cell->text->SetRaycastTarget(false);
    engine::GameObject* lockIcon = Rect("Lock", cellRect, {1, 0}, {1, 0}, {1, 0}, {}, {70, 84})->gameObject();
    // Lock and marker start hidden, so one that is visible later was switched on by the list's
    // code.
    lockIcon->SetActive(false);
    cell->iconLock = lockIcon;
    engine::GameObject* marker = Rect("Marker", cellRect, {1, 1}, {1, 1}, {1, 1}, {}, {96, 96})->gameObject();
    marker->SetActive(false);
    cell->selected = marker;
    cell->current = parts.current;
    cell->sprLock = parts.lock;
    // Cells are added from left to right, so a position in this list is also the column in the
    // row.
    parts.rowTemplate->m_UILevels.push_back(cell);
  }
  // Sits under the cells: they end 370 below the row's top, this view runs from 390 to 540, and 20
  // remain to the row's lower edge at 560.
  engine::RectTransform* nativeRect = Rect("Native", row, {0, 1}, {1, 1}, {0.5f, 1}, {0, -390}, {-60, 150});
  auto* native = nativeRect->gameObject()->AddComponent<NativeAdsListLevel>();
  engine::RectTransform* nativePanel = Rect("NativePanel", nativeRect, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  // Only the inner panel is hidden; the object carrying the ad component stays active within its
  // row.
  nativePanel->gameObject()->SetActive(false);
  native->adNativePanel = nativePanel->gameObject();
  native->adIcon = Rect("Icon", nativePanel, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {80, 0}, {110, 110})->gameObject()->AddComponent<engine::RawImage>();
  native->adImage = Rect("Image", nativePanel, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-130, 0}, {200, 112})->gameObject()->AddComponent<engine::RawImage>();
  native->adChoices = Rect("AdChoices", nativePanel, {1, 1}, {1, 1}, {1, 1}, {}, {28, 28})->gameObject()->AddComponent<engine::RawImage>();
  native->adHeadline = Rect("Headline", nativePanel, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {150, 22}, {470, 56})->gameObject()->AddComponent<engine::Text>();
  native->adAdvertiser = Rect("Advertiser", nativePanel, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {150, -30}, {470, 40})->gameObject()->AddComponent<engine::Text>();
  native->adCallToAction = Rect("CallToAction", nativePanel, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-330, 0}, {150, 70})->gameObject()->AddComponent<engine::Text>();
  parts.rowTemplate->m_Native = native;
  // Switched off once all its references are set, so the template itself is never displayed as a
  // row. The view and the list both point to this same template.
  row->gameObject()->SetActive(false);
  parts.view->itemTemplate = row->gameObject();
  parts.list->levelGroupTemplate = parts.rowTemplate;
  return parts;
}

}  // namespace game_testing
