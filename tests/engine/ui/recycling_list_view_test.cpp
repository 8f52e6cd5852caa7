/*
 * Builds a scrolling list from a viewport, a content rect and a switched-off template row, then
 * checks which rows are shown, how many views exist and where they lie after scrolling, jumping,
 * refreshing, dragging and wheeling. The list pulls its rows: it calls a provider with a row
 * index, and the provider takes a view from the list, fills it and returns it. Provide also counts
 * its calls in fields that the tests read. SetUp wires the list without starting it, so a test
 * calls InitListView, directly or through Init, before it looks at rows.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/recycling_list_view.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace engine {
namespace {

using testing::UiTest;

// A 600-unit-tall list at the screen centre; rows are 200 tall with 10 between them.
class ListView : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RectTransform* viewport = MakeRect("list", canvas, {0, 0}, {600, 600});
    viewport->gameObject()->AddComponent<Image>();
    viewport->gameObject()->AddComponent<RectMask2D>();
    list = viewport->gameObject()->AddComponent<RecyclingListView>();
    RectTransform* content = MakeRect("content", viewport);
    list->content = content;
    RectTransform* row = MakeRect("row", content, {0, 0}, {600, 200});
    MakeRect("label", row)->gameObject()->AddComponent<Text>();
    // The template is a real object inside the content, so it is switched off; left active it
    // would be drawn as a row of its own.
    row->gameObject()->SetActive(false);
    list->itemTemplate = row->gameObject();
    // A row and its gap take 200 + 10 = 210 units. Row 2 therefore starts at 420, inside the
    // 600-unit list, and row 3 at 630, just out of sight.
    list->itemSpacing = 10;
  }

  ListViewItem* Provide(RecyclingListView* view, int row) {
    ListViewItem* item = view->NewListViewItem();
    if (!item) return nullptr;
    // The flag stays with the view, so a view handed out again for another row skips this branch,
    // and firstUses counts distinct views rather than calls.
    if (!item->isInitHandlerCalled) {
      item->isInitHandlerCalled = true;
      ++firstUses;
    }
    // Set on each call, because a reused view still carries the text of the row it showed before.
    if (Text* label = item->GetComponentInChildren<Text>()) label->SetText("row " + std::to_string(row));
    ++calls[row];
    return item;
  }

  void Init(int rows) {
    list->InitListView(rows, [this](RecyclingListView* view, int row) { return Provide(view, row); });
  }

  // World y of a shown row's top edge, relative to the list's top edge.
  float RowTopBelowListTop(int row) {
    ListViewItem* item = list->GetShownItemByItemIndex(row);
    EXPECT_NE(item, nullptr);
    if (!item) return -1;
    auto* rt = static_cast<RectTransform*>(item->transform());
    auto* viewport = static_cast<RectTransform*>(list->transform());
    // World y grows upwards, so the result is positive for a row below the list's top edge.
    return viewport->worldRect().yMax() - rt->worldRect().yMax();
  }

  RecyclingListView* list = nullptr;
  // Provider calls by row index; tests clear it to count just what follows.
  std::map<int, int> calls;
  int firstUses = 0;
};

TEST_F(ListView, ShowsOnlyTheRowsInSightAndReusesTheirViews) {
  Init(100);
  EXPECT_EQ(list->shownItemIndexes(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(list->createdItemCount(), 3);
  EXPECT_NEAR(RowTopBelowListTop(0), 0, 0.01f);
  EXPECT_NEAR(RowTopBelowListTop(2), 420, 0.01f);

  // Steps of 37 are shorter than a row, so no row is jumped over. The range ends at 100 * 210 - 10
  // - 600 = 20390 while the last step stops at 20387, hence the separate move to the end.
  for (float y = 0; y <= list->maxScrollPosition(); y += 37) list->SetScrollPosition(y);
  list->SetScrollPosition(list->maxScrollPosition());
  // Four rows can be in sight at once: at scroll 185 the window runs to 785 and touches row 0,
  // which ends at 200, as well as row 3, which starts at 630.
  EXPECT_LE(list->createdItemCount(), 4);
  EXPECT_EQ(firstUses, list->createdItemCount());
  EXPECT_EQ(list->shownItemIndexes(), (std::vector<int>{97, 98, 99}));
  ListViewItem* last = list->GetShownItemByItemIndex(99);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->itemIndex, 99);
  Text* label = last->GetComponentInChildren<Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "row 99");
  EXPECT_NEAR(static_cast<RectTransform*>(last->transform())->worldRect().yMin(),
              static_cast<RectTransform*>(list->transform())->worldRect().yMin(), 0.01f);

  // Views hold one row each, and hidden ones are off.
  std::set<ListViewItem*> views;
  for (int row : list->shownItemIndexes()) views.insert(list->GetShownItemByItemIndex(row));
  EXPECT_EQ(views.size(), 3u);
}

TEST_F(ListView, ScrollToARowPutsItAtTheTopWithinTheRange) {
  Init(10);
  struct Case {
    int row;
    float expectedScroll;
  };
  // The content is 2090 tall, as no gap follows the last row, so the scroll ends at 1490. Row 7 at
  // 1470 still reaches the top; row 9 at 1890 is held to 1490, and row -3 to 0.
  const Case cases[] = {{2, 420}, {0, 0}, {7, 7 * 210}, {9, 10 * 210 - 10 - 600}, {-3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    list->MovePanelToItemIndex(c.row, 0);
    EXPECT_NEAR(list->scrollPosition(), c.expectedScroll, 0.01f);
  }
  list->MovePanelToItemIndex(2, 0);
  EXPECT_NEAR(RowTopBelowListTop(2), 0, 0.01f);
  EXPECT_EQ(list->shownItemIndexes(), (std::vector<int>{2, 3, 4}));
}

TEST_F(ListView, StartingAtARowAsksOnlyForTheRowsInSightThere) {
  struct Case {
    int first;
    std::vector<int> shown;
  };
  const Case cases[] = {{50, {50, 51, 52}}, {99, {97, 98, 99}}, {0, {0, 1, 2}}, {-4, {0, 1, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    calls.clear();
    list->InitListView(100, [this](RecyclingListView* view, int row) { return Provide(view, row); }, c.first);
    EXPECT_EQ(list->shownItemIndexes(), c.shown);
    std::map<int, int> once;
    for (int row : c.shown) once[row] = 1;
    // Comparing the whole map catches a row asked for twice as well as one asked for needlessly,
    // such as row 0 before the jump to row 50.
    EXPECT_EQ(calls, once);
  }
}

TEST_F(ListView, RefreshAsksAgainOnlyForRowsInSight) {
  Init(10);
  calls.clear();
  list->RefreshItemByItemIndex(1);
  list->RefreshItemByItemIndex(8);
  // Row 8 is out of sight, so its refresh never reaches the provider.
  EXPECT_EQ(calls, (std::map<int, int>{{1, 1}}));
  EXPECT_EQ(list->createdItemCount(), 3);
  ListViewItem* refreshed = list->GetShownItemByItemIndex(1);
  ASSERT_NE(refreshed, nullptr);
  EXPECT_EQ(refreshed->itemIndex, 1);

  list->SetListItemCount(2, false);
  EXPECT_EQ(list->shownItemIndexes(), (std::vector<int>{0, 1}));
  // Two rows take 410 units, less than the 600 in view; the range is then 0, not negative.
  EXPECT_NEAR(list->maxScrollPosition(), 0, 0.01f);
}

TEST_F(ListView, DraggingScrollsWithoutClickingTheRow) {
  int clicks = 0;
  list->InitListView(20, [&](RecyclingListView* view, int) {
    ListViewItem* item = view->NewListViewItem();
    if (item && !item->isInitHandlerCalled) {
      item->isInitHandlerCalled = true;
      item->gameObject()->AddComponent<Image>();
      // Added once per view: a second listener on a reused view would make one tap count twice.
      item->gameObject()->AddComponent<Button>()->onClick().AddListener([&] { ++clicks; });
    }
    return item;
  });
  Vector2 start = Center() + Vector2{0, 200};
  // The list's top edge is at 960 + 300 = 1260 on the screen. The stroke starts at 1160 and ends
  // at 1310, so the drag has to carry on after the pointer leaves the list.
  InputScript::Stroke({start, start + Vector2{0, 5}, start + Vector2{0, 100}, start + Vector2{0, 150}});
  Frames(6);
  EXPECT_EQ(clicks, 0);
  // One canvas unit per pixel at 1080 x 1920; the movement before the drag threshold is not scrolled.
  EXPECT_NEAR(list->scrollPosition(), 145, 0.01f);

  // At scroll 145 the centre shows content position 145 + 300 = 445, which is inside row 2 (420 to
  // 620) and not in a gap, so the tap meets a button.
  TapAt(Center());
  EXPECT_EQ(clicks, 1);
}

TEST_F(ListView, TheWheelOverTheListScrollsItAndNothingElse) {
  Init(20);
  list->scrollSensitivity = 50;
  Input::FeedMouseMove(Center());
  Input::FeedMouseWheel({0, -3});  // towards the user: further down the list
  Frames(2);
  EXPECT_NEAR(list->scrollPosition(), 150, 0.01f);
  Input::FeedMouseWheel({0, 1});
  Frames(2);
  EXPECT_NEAR(list->scrollPosition(), 100, 0.01f);
  EXPECT_EQ(Input::mouseScrollDelta(), Vector2(0, 0)) << "the wheel counts for one frame only";

  Input::FeedMouseMove({5, 5});  // outside the list
  Input::FeedMouseWheel({0, -4});
  Frames(2);
  EXPECT_NEAR(list->scrollPosition(), 100, 0.01f);
}

TEST_F(ListView, ProviderFailuresAreLoggedAndLeaveTheRowEmpty) {
  LogCapture log;
  list->InitListView(5, [this](RecyclingListView* view, int row) -> ListViewItem* {
    if (row == 1) throw std::runtime_error("no data");
    if (row == 2) return nullptr;
    return Provide(view, row);
  });
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no data"));
  EXPECT_EQ(list->shownItemIndexes(), (std::vector<int>{0}));
  Frames(2);
  EXPECT_EQ(log.Count("no data"), 1u);  // not asked again every frame

  list->itemTemplate = nullptr;
  list->InitListView(5, [this](RecyclingListView* view, int row) { return Provide(view, row); });
  EXPECT_TRUE(log.Contains(LogLevel::Error, "has no item template"));
  EXPECT_TRUE(list->shownItemIndexes().empty());
}

}  // namespace
}  // namespace engine
