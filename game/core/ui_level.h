#pragma once
// The level list (a panel over the game): every level of the active set in rows of three cells on
// the engine's recycling list view, each row with a native ad under it. UILevel is one cell,
// UILevelGroup one row, UIListLevel the panel.
//
// A cell shows the furthest unlocked level with the marker and its number, other unlocked levels
// as their thumbnail, locked ones as the lock picture with their number; only unlocked cells take
// taps, and a tap plays that level.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/render2d/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/stage_data.h"

class NativeAdsListLevel;

class UILevel : public engine::Component {
 public:
  engine::Handle<engine::Image> img;
  engine::Handle<engine::Text> text;
  engine::Handle<engine::Image> unlock;
  engine::Handle<engine::GameObject> iconLock;
  engine::Handle<engine::GameObject> selected;
  engine::Handle<engine::Button> btn;
  std::shared_ptr<engine::Sprite> current;
  std::shared_ptr<engine::Sprite> done;
  std::shared_ptr<engine::Sprite> sprLock;
  // The 0-based index of the level the cell shows.
  int index = 0;

  void FillData(int levelIndex);
  // FillData with the furthest unlocked stage already found (a row looks it up once).
  void FillData(int levelIndex, const std::shared_ptr<StageData>& max);
  // The cell's tap: plays its level.
  void GoToLevel();

  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  bool bound_ = false;
};

class UILevelGroup : public engine::Component {
 public:
  std::vector<engine::Handle<UILevel>> m_UILevels;
  engine::Handle<NativeAdsListLevel> m_Native;

  // Fills cell i with level i + row * (cells in the row).
  void SetData(int row);
  void SetShowNative(bool isShow);
  void RequestNative();

  void VisitFields(engine::FieldVisitor& v) override;
};
