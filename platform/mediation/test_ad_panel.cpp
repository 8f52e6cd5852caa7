/*
 * Builds the full-screen ad out of UI objects and keeps its countdown text current.
 * BuildTestAdPanel makes a root canvas, an area button that reports PanelClick, a close button
 * that reports PanelClose, and the TestAdPanel component, whose Update reads the time left from
 * TestMediation. The clock and the ad's state stay in TestMediation.
 */
#include "platform/mediation/test_ad_panel.h"

#include <cmath>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "platform/mediation/test_mediation.h"

namespace platform {
namespace {

constexpr int kPanelSortingOrder = 30000;

engine::RectTransform* Rect(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                            engine::Vector2 position = {}, engine::Vector2 size = {}) {
  engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  auto* rect = static_cast<engine::RectTransform*>(go->transform());
  rect->SetAnchorMin(anchorMin);
  rect->SetAnchorMax(anchorMax);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize, float y) {
  engine::RectTransform* rect = Rect(name, parent, {0, 0.5f}, {1, 0.5f}, {0, y}, {-80, static_cast<float>(fontSize) * 1.6f});
  auto* label = rect->gameObject()->AddComponent<engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetAlignment(engine::TextAnchor::MiddleCenter);
  // Lets clicks pass through the text to the button behind it.
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace

void TestAdPanel::Update() {
  engine::Text* text = countdown.get();
  // An interstitial keeps the fixed hint it was built with.
  if (!text || !rewarded) return;
  const double left = TestMediation::Instance().panelRewardLeft();
  // Rounds up, so 4.2 seconds left reads 5 s and the count does not reach 0 before the reward is
  // due.
  text->SetText(left > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s" : "Reward earned");
}

engine::GameObject* BuildTestAdPanel(bool rewarded, const std::string& placement) {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("TestAdPanel");
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetSortingOrder(kPanelSortingOrder);
  engine::Object::DontDestroyOnLoad(root);

  engine::RectTransform* area = Rect("AdArea", root->transform(), {0, 0}, {1, 1});
  auto* background = area->gameObject()->AddComponent<engine::Image>();
  background->SetColor({0.08f, 0.09f, 0.14f, 0.97f});
  area->gameObject()->AddComponent<engine::Button>()->onClick().AddListener([] { TestMediation::Instance().PanelClick(); });

  Label("Title", area, rewarded ? "Test rewarded video" : "Test interstitial", 72, 200);
  Label("Placement", area, "Placement: " + placement, 44, 80);
  engine::Text* countdown = Label("Countdown", area, rewarded ? "" : "Click the ad area to open the ad", 44, -40);

  engine::RectTransform* close = Rect("CloseButton", area, {1, 1}, {1, 1}, {-90, -90}, {120, 120});
  auto* closeImage = close->gameObject()->AddComponent<engine::Image>();
  closeImage->SetColor({0.85f, 0.85f, 0.9f, 1});
  close->gameObject()->AddComponent<engine::Button>()->onClick().AddListener([] { TestMediation::Instance().PanelClose(); });
  engine::Text* cross = Label("Label", close, "X", 64, 0);
  cross->SetColor({0.1f, 0.1f, 0.15f, 1});
  // Label left the cross 80 units narrower than its parent, which is 40 on this 120-unit button;
  // full anchors and a zero size delta make it fill the button.
  static_cast<engine::RectTransform*>(cross->transform())->SetAnchorMin({0, 0});
  static_cast<engine::RectTransform*>(cross->transform())->SetAnchorMax({1, 1});
  static_cast<engine::RectTransform*>(cross->transform())->SetSizeDelta({0, 0});

  auto* panel = root->AddComponent<TestAdPanel>();
  panel->countdown = countdown;
  panel->rewarded = rewarded;
  panel->Update();
  return root;
}

}  // namespace platform
