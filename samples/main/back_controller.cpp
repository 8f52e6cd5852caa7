/*
 * Wires buttons to scene loads: one type goes to the fixed hub scene, the other to a scene named
 * in its field.
 */
#include "samples/main/back_controller.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "samples/main/main_sample_controller.h"

namespace samples {

void BackController::Start() {
  if (engine::Button* button = btnBack.get()) {
    button->onClick().AddListener([] { engine::SceneManager::LoadScene(MainSampleController::kHubScene); });
  }
}

void BackController::VisitFields(engine::FieldVisitor& v) { v("btnBack", btnBack); }

void SceneButton::Start() {
  if (engine::Button* b = button.get()) {
    // The name is copied into the listener at Start, so the listener needs no live component, and
    // a later change to sceneName has no effect on it.
    b->onClick().AddListener([name = sceneName] { engine::SceneManager::LoadScene(name); });
  }
}

void SceneButton::VisitFields(engine::FieldVisitor& v) {
  v("button", button);
  v("sceneName", sceneName);
}

ENGINE_COMPONENT(BackController);
ENGINE_COMPONENT(SceneButton);

}  // namespace samples
