/*
 * Start makes the confirm button transparent and wires the taps; from then on Choose handles a
 * country tap and ClickV the confirm. The alpha of canvasBtn doubles as state: 0 means that no
 * choice has started the fade yet. ClickV passes control to IntroManager::Init and switches this
 * screen off.
 */
#include "game/screens/select_country.h"

#include "engine/core/fields.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/ui/ui_tweens.h"
#include "game/screens/intro_manager.h"

ENGINE_COMPONENT(SelectCountry);

namespace {

const engine::Color kSelected{128 / 255.0f, 78 / 255.0f, 0, 1};
const engine::Color kNotSelected{141 / 255.0f, 141 / 255.0f, 141 / 255.0f, 1};

}  // namespace

void SelectCountry::Start() {
  if (engine::CanvasGroup* group = canvasBtn.get()) group->SetAlpha(0);
  SetListener();
}

void SelectCountry::SetListener() {
  engine::Handle<SelectCountry> self(this);
  for (size_t i = 0; i < lstBtn.size(); ++i) {
    ButtonCountry* country = lstBtn[i].get();
    engine::Button* button = country ? country->Btn() : nullptr;
    if (!button) continue;
    // The index is copied, so each button keeps its own i after the loop.
    button->onClick().AddListener([self, i] {
      if (SelectCountry* me = self.get()) me->Choose(i);
    });
  }
  if (engine::Button* confirm = btnV.get()) {
    confirm->onClick().AddListener([self] {
      if (SelectCountry* me = self.get()) me->ClickV();
    });
  }
}

void SelectCountry::Choose(size_t index) {
  FadeButtonOpacity(kFadeTime);
  // All entries are unmarked first, which leaves at most one marked after the next step.
  SetNotClick();
  if (index < lstBtn.size()) {
    if (ButtonCountry* country = lstBtn[index].get()) SetColorImage(country->Img(), country->Text(), true);
  }
}

void SelectCountry::FadeButtonOpacity(float duration) {
  engine::CanvasGroup* group = canvasBtn.get();
  // A later tap finds alpha above 0, say 0.4 during the fade, and leaves the running fade alone.
  if (!group || group->alpha() != 0) return;
  engine::Handle<SelectCountry> self(this);
  engine::DOFade(group, 1, duration).OnComplete([self] {
    SelectCountry* me = self.get();
    // Confirm is made interactable only at the end of the fade.
    if (engine::Button* confirm = me ? me->btnV.get() : nullptr) confirm->SetInteractable(true);
  });
}

void SelectCountry::SetNotClick() {
  for (const auto& handle : lstBtn) {
    if (ButtonCountry* country = handle.get()) SetColorImage(country->Img(), country->Text(), false);
  }
}

void SelectCountry::SetColorImage(engine::Image* image, engine::Text* label, bool active) {
  if (image) image->SetSprite(active ? spriteSelect : spriteNotSelect);
  if (label) label->SetColor(active ? kSelected : kNotSelected);
}

void SelectCountry::ClickV() {
  // Init does not look at FistOpen, which is written just after; the intro tests it in its
  // OnEnable.
  if (IntroManager* next = intro.get()) next->Init();
  engine::Prefs::SetInt("FistOpen", 1);
  // On disk at once: an app closed during the intro does not show it again.
  engine::Prefs::Save();
  gameObject()->SetActive(false);
}

void SelectCountry::VisitFields(engine::FieldVisitor& v) {
  v("lstBtn", lstBtn);
  v("spriteSelect", spriteSelect);
  v("spriteNotSelect", spriteNotSelect);
  v("btnV", btnV);
  v("canvasBtn", canvasBtn);
  v("intro", intro);
}
