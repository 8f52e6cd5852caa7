#pragma once
// A one-line text entry. A click focuses it; while focused it takes the text typed each frame,
// Backspace removes the last character and Return ends the edit, as does selecting anything else.
// Its text label shows the text; the placeholder shows while the text is empty.

#include <string>

#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler, public IDeselectHandler {
 public:
  const std::string& text() const { return text_; }
  // Listeners of onValueChanged hear the change.
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

  UIEvent<const std::string&>& onValueChanged() { return onValueChanged_; }
  UIEvent<const std::string&>& onEndEdit() { return onEndEdit_; }

  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  Handle<Text> textComponent;
  Handle<Graphic> placeholder;

  void OnPointerClick(PointerEventData& data) override;
  void OnDeselect() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  void Set(std::string text, bool notify);
  void ShowText();

  std::string text_;
  bool focused_ = false;
  UIEvent<const std::string&> onValueChanged_;
  UIEvent<const std::string&> onEndEdit_;
};

}  // namespace engine
