#pragma once
// Settings toggles for tests, built as a scene holds them.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/toggle.h"
#include "game/framework/ui_toggle.h"

namespace audio_test {

using engine::GameObject;
using engine::Toggle;

// A settings toggle as a scene holds it: an object named `name` with a UI toggle in the scene's
// state, the settings component (T) and its on / off objects, all set up before they wake.
template <class T = UIToggle>
struct ToggleScene {
  GameObject* go = nullptr;
  Toggle* toggle = nullptr;
  T* setting = nullptr;
  GameObject* onObject = nullptr;
  GameObject* offObject = nullptr;
  std::shared_ptr<std::vector<bool>> heard = std::make_shared<std::vector<bool>>();  // what a scene listener of the UI toggle heard

  explicit ToggleScene(const std::string& name, bool sceneState = true, bool autoSaveLoad = true, bool bindToggle = true) {
    go = GameObject::Create(name);
    go->SetActive(false);
    onObject = GameObject::Create(name + "On", go->transform());
    offObject = GameObject::Create(name + "Off", go->transform());
    if (bindToggle) {
      toggle = go->AddComponent<Toggle>();
      toggle->SetIsOnWithoutNotify(sceneState);
      toggle->onValueChanged().AddListener([heard = heard](bool on) { heard->push_back(on); });
    }
    setting = go->AddComponent<T>();
    setting->autoSaveLoad = autoSaveLoad;
    setting->toggleOn = onObject;
    setting->toggleOff = offObject;
    go->SetActive(true);
  }
  void Switch(bool on) { toggle->SetIsOn(on); }
};

}  // namespace audio_test
