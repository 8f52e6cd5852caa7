#pragma once
// A vertical scrolling list whose rows are views made from one template and reused: only the rows
// in sight have a view; a row that scrolls out gives its view back, and the item provider is
// asked for the view of each row that scrolls in (it takes one with NewListViewItem and fills it).
//
//   list->InitListView(rowCount, [this](RecyclingListView* view, int row) {
//     ListViewItem* item = view->NewListViewItem();
//     if (!item->isInitHandlerCalled) { item->isInitHandlerCalled = true; ...first use... }
//     ...fill item for row...
//     return item;
//   });
//
// The list view's own rectangle is the visible area; rows are stacked from the top of `content`,
// each as tall as the template plus `itemSpacing`. The scroll position is how far the content has
// moved up, in canvas units, kept between 0 and the content's overflow. Dragging and the mouse
// wheel scroll it.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class RectTransform;
class RecyclingListView;

// Marks a row view of a list view.
class ListViewItem : public Component {
 public:
  int itemIndex = -1;                // the row it shows, -1 while unused
  bool isInitHandlerCalled = false;  // for the provider: set on the view's first use, kept on reuse
  RecyclingListView* listView() const;

 private:
  friend class RecyclingListView;
  Handle<RecyclingListView> owner_;
};

class RecyclingListView : public Component,
                          public IBeginDragHandler,
                          public IDragHandler,
                          public IEndDragHandler,
                          public IScrollHandler {
 public:
  using ItemProvider = std::function<ListViewItem*(RecyclingListView*, int)>;

  Handle<GameObject> itemTemplate;
  Handle<RectTransform> content;
  float itemSpacing = 0;
  // Canvas units one wheel notch scrolls.
  float scrollSensitivity = 120;

  // Starts the list scrolled to `firstIndex` at its top (as MovePanelToItemIndex would), so that
  // only the rows in sight there are asked for.
  void InitListView(int itemCount, ItemProvider provider, int firstIndex = 0);
  bool initialized() const { return static_cast<bool>(provider_); }
  // A row view from the template: a reused one when one is free, else a new copy under `content`.
  ListViewItem* NewListViewItem();
  void SetListItemCount(int itemCount, bool resetPosition = true);
  int itemTotalCount() const { return count_; }
  // Asks the provider again for that row when it is in sight; nothing otherwise.
  void RefreshItemByItemIndex(int index);
  void RefreshAllShownItem();
  // Scrolls so that the row's top lies `offset` below the top of the visible area (as far as the
  // scroll range allows).
  void MovePanelToItemIndex(int index, float offset = 0);

  ListViewItem* GetShownItemByItemIndex(int index) const;
  std::vector<int> shownItemIndexes() const;
  // Row views made so far (shown and free).
  int createdItemCount() const { return created_; }

  float scrollPosition() const { return scroll_; }
  void SetScrollPosition(float position);
  float maxScrollPosition() const;

  void Update() override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  void VisitFields(FieldVisitor& v) override;

 private:
  float ItemHeight() const;
  float Stride() const { return ItemHeight() + itemSpacing; }
  float ViewportHeight() const;
  RectTransform* Content();
  void LayoutContent();
  void UpdateShown();
  void Recycle(int index);
  void Provide(int index);

  ItemProvider provider_;
  int count_ = 0;
  float scroll_ = 0;
  int created_ = 0;
  bool updating_ = false;
  std::map<int, Handle<ListViewItem>> shown_;
  std::vector<Handle<ListViewItem>> free_;
};

}  // namespace engine
