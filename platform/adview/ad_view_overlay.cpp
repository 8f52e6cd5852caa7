/*
 * Mirrors the ad service's state into UI objects by polling it once a frame, so the views never
 * call the overlay. LateUpdate first settles the app-open panel, then makes, shows and lays out an
 * object for each live banner, and last destroys the objects whose banner is gone. Taps travel the
 * other way: a button finds its ad in the service again and calls it, and the visible change
 * follows on a later poll. Objects are held by handle, so one destroyed elsewhere is simply built
 * again.
 */
#include "platform/adview/ad_view_overlay.h"

#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/adview/ad_views.h"
#include "platform/adview/app_open_ad.h"

namespace platform::adview {
namespace {

engine::Handle<AdViewOverlay> g_overlay;

}  // namespace

AdViewOverlay* AdViewOverlay::Ensure() {
  // A handle may still resolve while its object is being destroyed; such an overlay is replaced,
  // not returned.
  if (AdViewOverlay* live = g_overlay.get(); live && !live->isDestroying()) return live;
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("TestAdsOverlay");
  engine::Object::DontDestroyOnLoad(go);
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->SetReferenceResolution({1080, 1920});
  canvas->SetMatchWidthOrHeight(0);
  canvas->SetSortingOrder(1000);
  AdViewOverlay* overlay = go->AddComponent<AdViewOverlay>();
  g_overlay = overlay;
  return overlay;
}

// Also null when the object drawn for this id has been destroyed, which makes LateUpdate build a
// new one under the same id.
engine::GameObject* AdViewOverlay::ViewOf(int bannerId) const {
  auto it = drawn_.find(bannerId);
  return it == drawn_.end() ? nullptr : it->second.get();
}

engine::GameObject* AdViewOverlay::Make(int bannerId) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>("TestBanner_" + std::to_string(bannerId), transform());
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor({0.16f, 0.18f, 0.22f, 0.95f});
  auto* button = go->AddComponent<engine::Button>();
  // Captures the id and not the view: the lookup at tap time finds nothing once the banner is
  // destroyed, and the button does not keep the view alive.
  button->onClick().AddListener([bannerId] {
    for (auto& view : AdViewService::Instance().bannerViews()) {
      if (view->id() == bannerId) view->Tap();
    }
  });
  engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("Label", go->transform());
  auto* lrt = static_cast<engine::RectTransform*>(label->transform());
  lrt->SetAnchorMin({0, 0});
  lrt->SetAnchorMax({1, 1});
  // With the anchors stretched to the parent, a negative size is a margin: 24 units less width and
  // 12 less height than the banner.
  lrt->SetSizeDelta({-24, -12});
  auto* text = label->AddComponent<engine::Text>();
  text->SetColor({1, 1, 1, 1});
  text->SetFontSize(36);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  // The label covers the banner, so it must not take the taps meant for the button beneath it.
  text->SetRaycastTarget(false);
  drawn_[bannerId] = go;
  return go;
}

void AdViewOverlay::DrawAppOpen() {
  std::shared_ptr<AppOpenAd> ad = AppOpenAd::Showing();
  engine::GameObject* panel = appOpen_.get();
  if (!ad) {
    // The panel is only switched off, so the next app-open ad reuses it with its listeners.
    if (panel && panel->activeSelf()) panel->SetActive(false);
    return;
  }
  if (!panel) {
    panel = engine::GameObject::CreateWith<engine::RectTransform>("TestAppOpenAd", transform());
    auto* rt = static_cast<engine::RectTransform*>(panel->transform());
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    panel->AddComponent<engine::Image>()->SetColor({0.10f, 0.12f, 0.16f, 0.97f});
    panel->AddComponent<engine::Button>()->onClick().AddListener([] {
      // Looked up at tap time because the panel outlives the ad it was first made for.
      if (auto shown = AppOpenAd::Showing()) shown->Click();
    });
    engine::GameObject* label = engine::GameObject::CreateWith<engine::RectTransform>("Label", panel->transform());
    auto* lrt = static_cast<engine::RectTransform*>(label->transform());
    lrt->SetAnchorMin({0, 0.4f});
    lrt->SetAnchorMax({1, 0.6f});
    lrt->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<engine::Text>();
    text->SetColor({1, 1, 1, 1});
    text->SetFontSize(64);
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetRaycastTarget(false);
    text->SetText("Test Ad - app open\n(tap to visit, Close to return)");
    engine::GameObject* close = engine::GameObject::CreateWith<engine::RectTransform>("closeButton", panel->transform());
    auto* crt = static_cast<engine::RectTransform*>(close->transform());
    crt->SetAnchorMin({1, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({1, 1});
    crt->SetSizeDelta({240, 120});
    // Anchor and pivot are both the top right corner, so the 240 by 120 button sits 40 units in
    // from each of those edges.
    crt->SetAnchoredPosition({-40, -40});
    close->AddComponent<engine::Image>()->SetColor({0.85f, 0.85f, 0.85f, 1});
    close->AddComponent<engine::Button>()->onClick().AddListener([] {
      if (auto shown = AppOpenAd::Showing()) shown->Close();
    });
    engine::GameObject* closeLabel = engine::GameObject::CreateWith<engine::RectTransform>("Label", close->transform());
    auto* clrt = static_cast<engine::RectTransform*>(closeLabel->transform());
    clrt->SetAnchorMin({0, 0});
    clrt->SetAnchorMax({1, 1});
    clrt->SetSizeDelta({0, 0});
    auto* closeText = closeLabel->AddComponent<engine::Text>();
    closeText->SetColor({0.1f, 0.1f, 0.1f, 1});
    closeText->SetFontSize(44);
    closeText->SetAlignment(engine::TextAnchor::MiddleCenter);
    closeText->SetRaycastTarget(false);
    closeText->SetText("Close");
    appOpen_ = panel;
  }
  if (!panel->activeSelf()) panel->SetActive(true);
  // Banners made after the panel become later siblings and would draw over it, so it is moved to
  // the end every frame.
  panel->transform()->SetAsLastSibling();
}

void AdViewOverlay::LateUpdate() {
  DrawAppOpen();
  // Collects the ids the service still reports; the sweep below removes every drawn object not in
  // it.
  std::map<int, bool> live;
  for (auto& view : AdViewService::Instance().bannerViews()) {
    live[view->id()] = true;
    engine::GameObject* go = ViewOf(view->id());
    if (!go) go = Make(view->id());
    const bool shown = view->visible() && view->loaded();
    if (go->activeSelf() != shown) go->SetActive(shown);
    // A hidden or unfilled banner keeps its object but is not laid out; its id is already in live,
    // so the sweep spares it.
    if (!shown) continue;
    auto* rt = static_cast<engine::RectTransform*>(go->transform());
    const AdSize size = view->size();
    const bool expanded = view->expanded();
    std::string label;
    if (size.adaptive) {
      // Collapsed gives 56 * 3 = 168 units, expanded 250 * 3 = 750.
      const float height = (expanded ? kExpandedDp : kCollapsedDp) * kUnitsPerDp;
      const bool top = view->position() == AdPosition::Top;
      // Both anchors and the pivot lie on one edge, so the strip spans the canvas width and grows
      // away from that edge when it expands.
      rt->SetAnchorMin({0, top ? 1.0f : 0.0f});
      rt->SetAnchorMax({1, top ? 1.0f : 0.0f});
      rt->SetPivot({0.5f, top ? 1.0f : 0.0f});
      rt->SetSizeDelta({0, height});
      rt->SetAnchoredPosition({0, 0});
      label = expanded ? "Test Ad - collapsible banner\n(tap to collapse)" : "Test Ad - banner";
    } else {
      rt->SetAnchorMin({0.5f, 0.5f});
      rt->SetAnchorMax({0.5f, 0.5f});
      rt->SetPivot({0.5f, 0.5f});
      // A 300x250 banner becomes 900 by 750 units.
      rt->SetSizeDelta({static_cast<float>(size.width) * kUnitsPerDp, static_cast<float>(size.height) * kUnitsPerDp});
      rt->SetAnchoredPosition({0, 0});
      label = "Test Ad - " + std::to_string(size.width) + "x" + std::to_string(size.height);
    }
    // Written only when it differs, so an unchanged label is not set again each frame.
    if (auto* text = go->GetComponentInChildren<engine::Text>(); text && text->text() != label) text->SetText(label);
  }
  for (auto it = drawn_.begin(); it != drawn_.end();) {
    if (live.contains(it->first)) {
      ++it;
      continue;
    }
    if (engine::GameObject* go = it->second.get()) engine::Object::Destroy(go);
    // erase returns the next valid iterator; advancing the erased one would be undefined.
    it = drawn_.erase(it);
  }
}

}  // namespace platform::adview
