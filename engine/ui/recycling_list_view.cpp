/*
 * Shows a long list with items for the visible rows only. UpdateShown does the main work: it finds
 * the visible range, recycles the items that left it and asks the provider for the rows that
 * entered. A provider can get its item from NewListViewItem, which reuses a hidden one before
 * cloning the template. Scrolling, a new count and each frame's Update all end in UpdateShown, and
 * the provider must have been given through InitListView before rows appear.
 */
#include "engine/ui/recycling_list_view.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_COMPONENT(ListViewItem);
ENGINE_COMPONENT(RecyclingListView);

RecyclingListView* ListViewItem::listView() const { return owner_.get(); }

void RecyclingListView::InitListView(int itemCount, ItemProvider provider, int firstIndex) {
  if (!provider) Debug::LogError("[UI] list view \"" + name() + "\" was given no item provider");
  for (int index : shownItemIndexes()) Recycle(index);
  // Also drops rows whose item is null, so the new provider is asked for every visible row.
  shown_.clear();
  provider_ = std::move(provider);
  count_ = std::max(0, itemCount);
  if (ItemHeight() <= 0) Debug::LogError("[UI] list view \"" + name() + "\" has no item template with a height");
  const int first = count_ > 0 ? std::clamp(firstIndex, 0, count_ - 1) : 0;
  // Near the end the limit wins: with 10 rows, a stride of 50, no spacing and a view of 200,
  // starting at row 9 gives 300 instead of 450.
  scroll_ = std::clamp(static_cast<float>(first) * Stride(), 0.0f, maxScrollPosition());
  UpdateShown();
}

ListViewItem* RecyclingListView::NewListViewItem() {
  while (!free_.empty()) {
    Handle<ListViewItem> h = free_.back();
    free_.pop_back();
    // A pooled item may have been destroyed in the meantime; its handle is then dropped and the
    // next one tried.
    if (!h) continue;
    h->gameObject()->SetActive(true);
    // Nothing here resets a reused item, so the provider has to fill in its content again.
    return h.get();
  }
  GameObject* tpl = itemTemplate.get();
  if (!tpl) {
    Debug::LogError("[UI] list view \"" + name() + "\" has no item template");
    return nullptr;
  }
  GameObject* copy = Object::Instantiate(tpl, Content(), false);
  if (!copy) return nullptr;
  copy->SetActive(true);
  auto* item = copy->GetComponent<ListViewItem>();
  if (!item) item = copy->AddComponent<ListViewItem>();
  item->owner_ = this;
  ++created_;
  return item;
}

void RecyclingListView::SetListItemCount(int itemCount, bool resetPosition) {
  count_ = std::max(0, itemCount);
  for (int index : shownItemIndexes()) {
    if (index >= count_) Recycle(index);
  }
  std::erase_if(shown_, [&](const auto& entry) { return entry.first >= count_; });
  if (resetPosition) scroll_ = 0;
  // Clamps the position to the new length. Rows still in view keep their items and are not
  // provided again; RefreshAllShownItem does that.
  SetScrollPosition(scroll_);
}

void RecyclingListView::RefreshItemByItemIndex(int index) {
  if (!shown_.contains(index)) return;
  Recycle(index);
  Provide(index);
}

void RecyclingListView::RefreshAllShownItem() {
  std::vector<int> rows;
  for (auto& [index, item] : shown_) rows.push_back(index);
  // All rows are recycled before the first is provided, so their items can be reused without new
  // clones.
  for (int index : rows) Recycle(index);
  for (int index : rows) Provide(index);
}

void RecyclingListView::MovePanelToItemIndex(int index, float offset) {
  if (count_ == 0) return;
  index = std::clamp(index, 0, count_ - 1);
  // With a stride of 60, row 4 and offset 20 give 220, which puts the row 20 below the top of the
  // view.
  SetScrollPosition(static_cast<float>(index) * Stride() - offset);
}

ListViewItem* RecyclingListView::GetShownItemByItemIndex(int index) const {
  auto it = shown_.find(index);
  return it == shown_.end() ? nullptr : it->second.get();
}

std::vector<int> RecyclingListView::shownItemIndexes() const {
  std::vector<int> out;
  for (auto& [index, item] : shown_) {
    if (item) out.push_back(index);
  }
  return out;
}

void RecyclingListView::SetScrollPosition(float position) {
  scroll_ = std::clamp(position, 0.0f, maxScrollPosition());
  UpdateShown();
}

float RecyclingListView::maxScrollPosition() const {
  // Spacing lies between rows, not after the last: 10 rows with a stride of 60 and a spacing of 10
  // take 590, so a view of 200 scrolls up to 390.
  float total = count_ > 0 ? static_cast<float>(count_) * Stride() - itemSpacing : 0;
  return std::max(0.0f, total - ViewportHeight());
}

float RecyclingListView::ItemHeight() const {
  GameObject* tpl = itemTemplate.get();
  auto* rt = tpl ? dynamic_cast<RectTransform*>(tpl->transform()) : nullptr;
  return rt ? rt->rect().height : 0;
}

float RecyclingListView::ViewportHeight() const {
  auto* rt = dynamic_cast<RectTransform*>(transform());
  return rt ? rt->rect().height : 0;
}

RectTransform* RecyclingListView::Content() {
  if (RectTransform* c = content.get()) return c;
  GameObject* go = GameObject::CreateWith<RectTransform>("Content", transform());
  content = static_cast<RectTransform*>(go->transform());
  return content.get();
}

void RecyclingListView::LayoutContent() {
  RectTransform* c = Content();
  float total = maxScrollPosition() + ViewportHeight();
  // The content hangs from the top edge of the list, so a larger scroll position moves it up. Each
  // value is compared first because most of these setters lay out all children again.
  if (c->anchorMin() != Vector2{0, 1}) c->SetAnchorMin({0, 1});
  if (c->anchorMax() != Vector2{1, 1}) c->SetAnchorMax({1, 1});
  if (c->pivot() != Vector2{0.5f, 1}) c->SetPivot({0.5f, 1});
  if (c->sizeDelta() != Vector2{0, total}) c->SetSizeDelta({0, total});
  if (c->anchoredPosition() != Vector2{0, scroll_}) c->SetAnchoredPosition({0, scroll_});
}

void RecyclingListView::UpdateShown() {
  // The provider may call back into the list. The flag keeps such a call from changing the shown
  // rows midway; a position it sets is applied by a later Update.
  if (!provider_ || updating_) return;
  updating_ = true;
  LayoutContent();
  float stride = Stride(), height = ItemHeight(), view = ViewportHeight();
  // An empty range, which recycles every row when there is nothing to show or a size is not yet
  // known.
  int first = 0, last = -1;
  if (count_ > 0 && height > 0 && stride > 0 && view > 0) {
    // With stride 60, height 50, view 200 and scroll 115, floor gives row 1, but it ends at 110,
    // so the first row is 2. At scroll 100, row 5 would start at 300, just at the lower edge, so
    // the last row is 4.
    first = static_cast<int>(std::floor(scroll_ / stride));
    if (static_cast<float>(first) * stride + height <= scroll_) ++first;
    last = static_cast<int>(std::floor((scroll_ + view) / stride));
    if (static_cast<float>(last) * stride >= scroll_ + view) --last;
    first = std::max(first, 0);
    last = std::min(last, count_ - 1);
  }
  // Collected first, as erasing inside the loop would invalidate its iterator.
  std::vector<int> gone;
  for (auto& [index, item] : shown_) {
    if (index < first || index > last) gone.push_back(index);
  }
  for (int index : gone) {
    Recycle(index);
    shown_.erase(index);
  }
  for (int index = first; index <= last; ++index) {
    if (!shown_.contains(index)) Provide(index);
  }
  updating_ = false;
}

void RecyclingListView::Recycle(int index) {
  auto it = shown_.find(index);
  if (it == shown_.end()) return;
  if (ListViewItem* item = it->second.get()) {
    item->itemIndex = -1;
    item->gameObject()->SetActive(false);
    free_.push_back(it->second);
  }
  // The entry itself stays, so callers must either erase it or fill it again with Provide.
  it->second = nullptr;
}

void RecyclingListView::Provide(int index) {
  ListViewItem* item = nullptr;
  try {
    item = provider_(this, index);
  } catch (const std::exception& e) {
    Debug::LogError("[UI] list view \"" + name() + "\": the item provider failed for row " + std::to_string(index) + ": " + e.what());
  }
  // A null item is recorded too, so a failing row is not asked for again each frame while it stays
  // in view.
  shown_[index] = item;
  if (!item) return;
  // The provider may return an item that is still in the pool; left there, it could be handed to a
  // second row.
  std::erase_if(free_, [&](const Handle<ListViewItem>& h) { return h.get() == item; });
  item->itemIndex = index;
  item->owner_ = this;
  if (!item->gameObject()->activeSelf()) item->gameObject()->SetActive(true);
  auto* rt = dynamic_cast<RectTransform*>(item->transform());
  if (!rt) return;
  if (rt->parent() != Content()) rt->SetParent(Content(), false);
  Vector2 anchorMin = rt->anchorMin(), anchorMax = rt->anchorMax();
  // Vertical anchors go to the top so that y counts down from the content's top edge. The
  // horizontal ones are kept.
  if (anchorMin.y != 1 || anchorMax.y != 1) {
    rt->SetAnchorMin({anchorMin.x, 1});
    rt->SetAnchorMax({anchorMax.x, 1});
  }
  float h = rt->rect().height;
  // Places the pivot so that the top edge meets the row's start: row 3 with stride 60, height 50
  // and pivot 0.5 gives -180 - 25 = -205.
  rt->SetAnchoredPosition({rt->anchoredPosition().x, -static_cast<float>(index) * Stride() - h * (1 - rt->pivot().y)});
}

// Checking every frame picks up changes in the size of the view or the template.
void RecyclingListView::Update() { UpdateShown(); }

void RecyclingListView::OnBeginDrag(PointerEventData&) {}

void RecyclingListView::OnDrag(PointerEventData& data) {
  Canvas* canvas = GetComponentInParent<Canvas>();
  float scale = canvas ? canvas->rootCanvas()->scaleFactor() : 1;
  // The delta is in screen pixels: 30 pixels at a scale factor of 2 scroll by 15. Dragging up
  // moves towards later rows.
  SetScrollPosition(scroll_ + data.delta.y / scale);
}

void RecyclingListView::OnEndDrag(PointerEventData&) {}

// Turning the wheel up gives a positive y and moves back towards the first row.
void RecyclingListView::OnScroll(PointerEventData& data) { SetScrollPosition(scroll_ - data.scrollDelta.y * scrollSensitivity); }

// The provider, the count and the position are not among the fields, so a loaded list stays empty
// until InitListView is called.
void RecyclingListView::VisitFields(FieldVisitor& v) {
  v("itemTemplate", itemTemplate);
  v("content", content);
  v("itemSpacing", itemSpacing);
  v("scrollSensitivity", scrollSensitivity);
}

}  // namespace engine
