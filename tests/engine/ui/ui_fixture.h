#pragma once
// A screen, a canvas and an event system, and small builders for UI trees.

#include <string>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_script.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/engine/core/engine_fixture.h"

namespace engine::testing {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Screen::SetSize(1080, 1920);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = MakeCanvas("Canvas");
  }

  static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    auto* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
  }

  static RectTransform* MakeRect(const std::string& name, Component* parent, Vector2 position = {}, Vector2 size = {100, 100}) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent->transform());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }

  static Image* MakeImage(const std::string& name, Component* parent, Vector2 position = {}, Vector2 size = {100, 100}) {
    return MakeRect(name, parent, position, size)->gameObject()->AddComponent<Image>();
  }

  // A button with a picture; counts its clicks.
  struct CountedButton {
    Button* button;
    int* clicks;
  };
  CountedButton MakeButton(const std::string& name, Component* parent, Vector2 position = {}, Vector2 size = {100, 100}) {
    Image* img = MakeImage(name, parent, position, size);
    auto* b = img->gameObject()->AddComponent<Button>();
    int* clicks = &counters_[counterCount_++];
    b->onClick().AddListener([clicks] { ++*clicks; });
    return {b, clicks};
  }

  // Where a canvas point (relative to the centre of a 1080 x 1920 screen) lies on the screen.
  static Vector2 Center() { return {540, 960}; }

  static void Frames(int n) { Engine::StepFrames(n); }
  // Taps at a screen point and runs the frames it takes.
  static void TapAt(Vector2 p) {
    InputScript::Tap(p);
    Frames(2);
  }
  static GameObject* TopAt(Vector2 p) {
    auto hits = EventSystem::RaycastAll(p);
    return hits.empty() ? nullptr : hits.front().gameObject;
  }

  Canvas* canvas = nullptr;

 private:
  int counters_[16] = {};
  int counterCount_ = 0;
};

}  // namespace engine::testing
