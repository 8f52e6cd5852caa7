/*
 * Drives the level list in a small built scene with generated levels, checking its rows, cell
 * states, thumbnails, scrolling, view reuse, native ads and ways out. A test calls Build, may
 * change the current stage, then calls Open and reads cells through Row and Cell. Build, Open and
 * Close run frames themselves; after any other scroll or change the test has to pump before it
 * looks. Rows, cells and stage indexes count from 0, while level numbers and picture names count
 * from 1.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_script.h"
#include "engine/ui/canvas.h"
#include "game/framework/event_dispatcher.h"
#include "platform/adview/ad_views.h"
#include "platform/analytics/analytics_service.h"
#include "tests/engine/assets/media_fixture.h"
#include "tests/engine/core/engine_fixture.h"
#include "tests/game/core/level_list_fixture.h"

namespace {

using game_testing::BuildLevelList;
using game_testing::LevelListParts;
using game_testing::Levels;
using platform::adview::AdViewService;

class LevelListTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AdViewService::Instance().Reset();
    platform::AnalyticsService::Instance().Reset();
  }
  // The services are reset after the engine is torn down, so whatever objects report while they
  // are being destroyed is wiped as well.
  void TearDown() override {
    EngineTest::TearDown();
    AdViewService::Instance().Reset();
    platform::AnalyticsService::Instance().Reset();
    engine::InputScript::Clear();
  }

  // Thumbnail pictures for the first `count` levels.
  void WriteThumbnails(int count) {
    // Starts at 1 because the file names carry level numbers: the stage with index 0 uses Level_1.
    for (int i = 1; i <= count; ++i) {
      engine::testing::WriteText(assets / ("Thumbs/Level_" + std::to_string(i) + ".svg"),
                                 "<svg xmlns='http://www.w3.org/2000/svg' width='18' height='21'><rect width='18' height='21' fill='#abc'/></svg>");
    }
  }
  void Build(std::vector<StageData> stages, float viewport = 1800, bool withAdmob = true) {
    // Has to come before the move below, since the size of stages can't be relied on afterwards.
    // It also puts the pictures on disk before the list is built.
    WriteThumbnails(static_cast<int>(stages.size()));
    parts = BuildLevelList(std::move(stages), viewport, withAdmob);
    Pump(2);
  }
  // Each frame advances the game by 1/60 s, so the 30 frames in Open and Close amount to half a
  // second. Waiting for the ad service first means an ad requested in one frame is ready for the
  // next.
  void Pump(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      AdViewService::Instance().WaitIdle();
      engine::Engine::Step(1.0f / 60.0f);
    }
  }
  void Open() {
    parts.list->Show();
    Pump(30);
  }
  // What the game screen does on HideListLevel.
  void Close() {
    EventDispatcher::Instance()->PostEvent(EventID::HideListLevel);
    parts.list->Hide();
    Pump(30);
  }
  // A shown row's view; throws (failing the test) when the row is not in sight.
  UILevelGroup* Row(int row) const {
    engine::ListViewItem* item = parts.view->GetShownItemByItemIndex(row);
    UILevelGroup* group = item ? item->GetComponent<UILevelGroup>() : nullptr;
    if (!group) throw std::runtime_error("row " + std::to_string(row) + " is not in sight");
    return group;
  }
  // The index i must be 0 to 2, as operator[] does not check it. A cell that a short row leaves
  // unused is still returned, only inactive, which is how the tests can check that it is hidden.
  UILevel* Cell(int row, int i) const {
    UILevel* cell = Row(row)->m_UILevels[static_cast<size_t>(i)].get();
    if (!cell) throw std::runtime_error("no cell " + std::to_string(i));
    return cell;
  }
  bool Shown(int row) const { return parts.view->GetShownItemByItemIndex(row) != nullptr; }
  StagesAsset* Set() const { return parts.data->StagesAsset(); }

  engine::testing::TempAssets assets;
  LevelListParts parts;
};

struct RowCase {
  int levels;
  int rows;
  std::vector<bool> lastRowCells;  // which cells of the last row are shown
  std::string firstCellText;       // the last row's first cell: a number only for the furthest level
};

class LevelListRows : public LevelListTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(LevelListRows, RowsOfThreeWithAShortLastRow) {
  const RowCase c = GetParam();
  // All levels are unlocked, so the last one is the furthest and the only one expected to show a
  // number.
  Build(Levels(c.levels, c.levels));
  Open();
  ASSERT_EQ(parts.view->itemTotalCount(), c.rows);
  // The last row may start below the viewport, and Cell throws for a row out of sight, so it is
  // scrolled in and given a frame first.
  parts.view->MovePanelToItemIndex(c.rows - 1);
  Pump();
  for (int i = 0; i < 3; ++i) {
    UILevel* cell = Cell(c.rows - 1, i);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->gameObject()->activeSelf(), c.lastRowCells[static_cast<size_t>(i)]) << "cell " << i;
  }
  // Each full row above accounts for three stages: with 4 rows the last begins at index 3 * 3 = 9,
  // which is level 10.
  EXPECT_EQ(Cell(c.rows - 1, 0)->index, 3 * (c.rows - 1));
  EXPECT_EQ(Cell(c.rows - 1, 0)->text->text(), c.firstCellText);
}

// With 10 levels the last row holds level 10 alone, the furthest, so its number shows. With 9 it
// starts at level 7, already cleared, so the text is empty. With 11 it starts at level 10, also
// cleared, because the furthest level sits in the second cell.
INSTANTIATE_TEST_SUITE_P(Counts, LevelListRows,
                         ::testing::Values(RowCase{10, 4, {true, false, false}, "10"}, RowCase{9, 3, {true, true, true}, ""},
                                           RowCase{11, 4, {true, true, false}, ""}));

TEST_F(LevelListTest, CellsShowTheMarkerThumbnailsAndLocks) {
  Build(Levels(12, 4));  // levels 1-4 unlocked, 4 the furthest
  Open();
  struct Expect {
    int row, cell;
    std::string text;
    bool marker, lock, tappable;
    std::string picture;
  };
  // Row r and cell c stand for level 3 * r + c + 1, so {1, 0} is level 4 and {2, 2} is level 9.
  const std::vector<Expect> table = {
      {0, 0, "", false, false, true, "Level_1"},   // cleared: its thumbnail, no number
      {0, 2, "", false, false, true, "Level_3"},
      {1, 0, "4", true, false, true, "current"},   // the furthest unlocked level
      {1, 1, "5", false, true, false, "lock"},     // locked: its number on the lock picture
      {2, 2, "9", false, true, false, "lock"},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE("row " + std::to_string(e.row) + " cell " + std::to_string(e.cell));
    UILevel* cell = Cell(e.row, e.cell);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text->text(), e.text);
    EXPECT_EQ(cell->selected->activeSelf(), e.marker);
    EXPECT_EQ(cell->iconLock->activeSelf(), e.lock);
    EXPECT_EQ(cell->btn->interactable(), e.tappable);
    ASSERT_NE(cell->img->sprite(), nullptr);
    EXPECT_EQ(cell->img->sprite()->name(), e.picture);
  }
}

TEST_F(LevelListTest, ThumbnailsAreMadeWhenARowFirstNeedsThemAndKept) {
  Build(Levels(60, 60), 1200);
  ThumbnailManager* thumbnails = parts.data->ThumbnailAsset();
  EXPECT_EQ(thumbnails->madeCount(), 0u) << "nothing is made before the list opens";
  // Level 60 would otherwise be current and the list would open at its row. Selecting the first
  // stage opens it at the top, where row 0 can be read.
  Set()->StageSelect(0);
  Open();
  const size_t afterOpen = thumbnails->madeCount();
  EXPECT_GT(afterOpen, 0u);
  EXPECT_LE(afterOpen, 9u) << "only the rows in sight";
  auto first = Cell(0, 1)->img->sprite();
  // Jumping to the end and back takes row 0 out of sight and fills it again, so an equal sprite
  // pointer means the thumbnail was kept.
  parts.view->SetScrollPosition(parts.view->maxScrollPosition());
  Pump();
  parts.view->SetScrollPosition(0);
  Pump();
  EXPECT_EQ(Cell(0, 1)->img->sprite(), first) << "the same thumbnail again, not a new one";
  // The jump goes straight from one end to the other, so rows in the middle are never in sight and
  // their thumbnails stay unmade.
  EXPECT_LT(thumbnails->madeCount(), 60u);
}

TEST_F(LevelListTest, OpeningScrollsTheCurrentLevelsRowToTheTop) {
  Build(Levels(30, 10), 1200);
  // Stage index 7 lies in row 7 / 3 = 2. Two rows are above it, so the expected scroll position is
  // twice a row's height plus spacing.
  Set()->StageSelect(7);
  Open();
  EXPECT_FLOAT_EQ(parts.view->scrollPosition(), 2 * (game_testing::kRowHeight + game_testing::kRowSpacing));
  EXPECT_EQ(parts.view->shownItemIndexes().front(), 2);
}

TEST_F(LevelListTest, ReopeningRefreshesTheClearedAndTheNewlyUnlockedRows) {
  Build(Levels(12, 3));  // level 3 (row 0) is the furthest
  Open();
  ASSERT_EQ(Cell(1, 0)->text->text(), "4");
  ASSERT_TRUE(Cell(1, 0)->iconLock->activeSelf());
  Close();

  // Level 3 is cleared: the win unlocks level 4 (the first cell of row 1) and makes it current.
  Set()->list[3]->isUnlocked = true;
  Set()->SetCurrent(Set()->list[3]);
  // Takes a stage index, not a level number: 2 is level 3, in the last cell of row 0. Reopening is
  // expected to use up the list and leave it empty.
  parts.data->needUpdateLevel.push_back(2);
  // The service's count runs on from the first opening, so only the difference tells how many ads
  // the reopening asked for.
  const int requestsBefore = AdViewService::Instance().CountCalls("AdLoader.LoadAd");
  Open();
  EXPECT_TRUE(parts.data->needUpdateLevel.empty());
  EXPECT_EQ(Cell(0, 2)->text->text(), "") << "the cleared level shows its thumbnail";
  EXPECT_EQ(Cell(0, 2)->img->sprite()->name(), "Level_3");
  UILevel* unlocked = Cell(1, 0);
  EXPECT_EQ(unlocked->text->text(), "4");
  EXPECT_TRUE(unlocked->selected->activeSelf()) << "the newly unlocked level is marked";
  EXPECT_FALSE(unlocked->iconLock->activeSelf());
  EXPECT_TRUE(unlocked->btn->interactable());
  EXPECT_EQ(AdViewService::Instance().CountCalls("AdLoader.LoadAd") - requestsBefore,
            static_cast<int>(parts.list->m_UILevelGroups.size()))
      << "every row asks for a fresh native ad";
}

TEST_F(LevelListTest, AShortRowsViewReusedForAFullRowShowsAllItsCells) {
  Build(Levels(10, 10), 1000);  // two rows in sight
  Open();
  parts.view->SetScrollPosition(parts.view->maxScrollPosition());
  Pump();
  ASSERT_FALSE(Cell(3, 1)->gameObject()->activeSelf());
  // Remembers the view's object and not the row number, because the same object can stand for
  // another row after scrolling.
  engine::GameObject* shortRow = Row(3)->gameObject();
  parts.view->SetScrollPosition(0);
  Pump();
  // Without this flag the cell checks could pass with no view reused at all. Row 3 shows one cell
  // of three, so a full row that takes over its view must switch the other two back on.
  bool reused = false;
  for (int row : parts.view->shownItemIndexes()) {
    reused = reused || Row(row)->gameObject() == shortRow;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Cell(row, i)->gameObject()->activeSelf()) << "row " << row << " cell " << i;
  }
  EXPECT_TRUE(reused) << "the short row's view went to a full row";
}

// Counts how often its object is switched off.
class DisableCounter : public engine::Component {
 public:
  int disabled = 0;
  void OnDisable() override { ++disabled; }
};

TEST_F(LevelListTest, ABannerNoticeHidesThenShowsEveryRowsAd) {
  Build(Levels(12, 12));
  parts.admob->isCloseCollap = true;
  Open();
  Pump(3);  // the rows' native ads arrive and are bound
  std::vector<engine::GameObject*> panels;
  for (auto& group : parts.list->m_UILevelGroups) panels.push_back(group->m_Native->adNativePanel.get());
  ASSERT_FALSE(panels.empty());
  // The panels are already visible again when PostEvent returns, so activeSelf alone can't show
  // that they were hidden. The counters record the switch-off: one for each of the two notices
  // makes 2.
  std::vector<DisableCounter*> counters;
  for (engine::GameObject* panel : panels) {
    ASSERT_TRUE(panel->activeSelf());
    counters.push_back(panel->AddComponent<DisableCounter>());
  }
  for (EventID notice : {EventID::OnOpenCollapible, EventID::OnCloseCollapible}) {
    EventDispatcher::Instance()->PostEvent(notice);
    for (size_t i = 0; i < panels.size(); ++i) {
      EXPECT_TRUE(panels[i]->activeSelf()) << "shown again at once";
    }
  }
  for (DisableCounter* c : counters) EXPECT_EQ(c->disabled, 2) << "hidden once on each notice";
}

TEST_F(LevelListTest, ARowsAdStaysHiddenWhileTheBannerIsExpanded) {
  Build(Levels(6, 6));
  parts.admob->isCloseCollap = false;  // expanded
  Open();
  Pump(3);
  NativeAdsListLevel* native = Row(0)->m_Native.get();
  // Requires a loaded ad first, so that the hidden panel below is due to the expanded banner and
  // not to an ad that never came.
  ASSERT_TRUE(native->isLoaded);
  EXPECT_FALSE(native->adNativePanel->activeSelf());
  parts.admob->isCloseCollap = true;
  // Called directly and followed by no frame, so the panel has to appear within the call itself.
  parts.list->OnShowNative({});
  EXPECT_TRUE(native->adNativePanel->activeSelf());
}

TEST_F(LevelListTest, ChoosingALevelPlaysItAndEveryWayOutClearsTheOpenFlag) {
  Build(Levels(12, 6));
  int inits = 0;
  EventDispatcher::Instance()->RegisterListener(EventID::InitLevel, EventCallback(nullptr, "inits", [&](const EventPayload&) { ++inits; }));
  Open();
  EXPECT_TRUE(parts.admob->m_IsOpenPopupLevel);

  // This is level 2, below the furthest level 6 and so already cleared, which is why the event
  // looked for below is a replay.
  UILevel* cell = Cell(0, 1);
  ASSERT_TRUE(cell->btn->interactable());
  cell->btn->onClick().Invoke();
  EXPECT_EQ(Set()->Current()->index, 1);
  EXPECT_EQ(inits, 1);
  EXPECT_FALSE(parts.admob->m_IsOpenPopupLevel) << "a chosen level leaves the list";
  // Events may still be on their way to the service's record, so the test waits before it reads
  // them.
  platform::AnalyticsService::Instance().WaitIdle();
  bool replay = false;
  for (auto& e : platform::AnalyticsService::Instance().events()) replay = replay || e.name == "Level_2_replay";
  EXPECT_TRUE(replay);
  // Closes the list so that the back button is tried from a new opening, with the flag set again.
  parts.list->Hide();
  Pump(30);

  Open();
  EXPECT_TRUE(parts.admob->m_IsOpenPopupLevel);
  parts.list->btnBack->onClick().Invoke();
  EXPECT_FALSE(parts.admob->m_IsOpenPopupLevel);
}

TEST_F(LevelListTest, WorksWithoutTheBannerManager) {
  // The last argument leaves out the banner manager, so this test must not touch parts.admob.
  // Opening, the banner notice and closing all have to get by without it.
  Build(Levels(5, 2), 1800, false);
  Open();
  EXPECT_EQ(parts.view->itemTotalCount(), 2);
  EventDispatcher::Instance()->PostEvent(EventID::OnOpenCollapible);
  Close();
  EXPECT_FALSE(parts.list->gameObject()->activeSelf()) << "the list is closed";
}

TEST_F(LevelListTest, ATapOnALockedLevelDoesNothing) {
  Build(Levels(6, 2));
  Open();
  engine::PointerEventData tap;
  // Sends a pointer click, so the button itself decides whether its handlers run. The cell is
  // level 4, which is locked, and the current stage stays at index 1, the furthest unlocked level.
  Cell(1, 0)->btn->OnPointerClick(tap);
  EXPECT_EQ(Set()->Current()->index, 1);
  EXPECT_TRUE(parts.admob->m_IsOpenPopupLevel);
}

}  // namespace
