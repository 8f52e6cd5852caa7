#pragma once
// The back button of every sub-scene: returns to the sample hub.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"

namespace samples {

class BackController : public engine::Component {
 public:
  engine::Handle<engine::Button> btnBack;

  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;
};

// A button that opens one scene by name (the hub's buttons of the samples without a hub field).
class SceneButton : public engine::Component {
 public:
  engine::Handle<engine::Button> button;
  std::string sceneName;

  void Start() override;
  void VisitFields(engine::FieldVisitor& v) override;
};

}  // namespace samples
