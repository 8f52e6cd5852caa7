/*
 * Keeps a text, its label and its placeholder in step. Setters and typing go through Set, while
 * loading writes the text directly and OnEnable shows it. Deselection, disabling and Return all
 * end the edit through DeactivateInputField.
 */
#include "engine/ui/input_field.h"

#include "engine/core/fields.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace engine {

ENGINE_COMPONENT(InputField);

namespace {

// Removes one UTF-8 character: bytes of the form 10xxxxxx are popped until the lead byte goes too.
// For C3 A9, both bytes are removed.
void PopCodePoint(std::string& s) {
  while (!s.empty()) {
    unsigned char last = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((last & 0xC0) != 0x80) return;
  }
}

}  // namespace

void InputField::Set(std::string text, bool notify) {
  if (text == text_) return;
  text_ = std::move(text);
  ShowText();
  if (notify) onValueChanged_.Invoke(text_);
}

void InputField::ShowText() {
  if (Text* label = textComponent.get()) label->SetText(text_);
  if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
  if (!IsActive() || !IsInteractable()) return;
  focused_ = true;
  if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject()) {
    es->SetSelectedGameObject(gameObject());
  }
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run, so a nested call cannot report the end twice.
  focused_ = false;
  onEndEdit_.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button == 0) ActivateInputField();
}

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnEnable() { ShowText(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Update() {
  if (!focused_) return;
  std::string next = text_;
  for (char c : Input::inputString()) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and non-ASCII
    // text would be lost.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) next += c;
  }
  if (Input::GetKeyDown(KeyCode::Backspace)) PopCodePoint(next);
  SetText(std::move(next));
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter)) DeactivateInputField();
}

void InputField::VisitFields(FieldVisitor& v) {
  Selectable::VisitFields(v);
  v("text", text_);
  v("textComponent", textComponent);
  v("placeholder", placeholder);
}

}  // namespace engine
