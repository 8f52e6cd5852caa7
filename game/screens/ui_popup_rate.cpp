/*
 * Turns a tap on a star into a rating: the row is repainted at once and the popup closes after a
 * short delay. Start binds the stars that carry a button to Rate. Five stars are stored before the
 * delay begins, while the store page and the hiding wait for the delayed call.
 */
#include "game/screens/ui_popup_rate.h"

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "game/framework/ui_manager.h"
#include "game/screens/screen_common.h"

ENGINE_COMPONENT(UIPopupRate);

void UIPopupRate::OnEnable() { screens::SetActive(native, false); }

void UIPopupRate::Start() {
  engine::Handle<UIPopupRate> self(this);
  for (size_t i = 0; i < stars.size(); ++i) {
    engine::Image* star = stars[i].get();
    engine::Button* button = star ? star->GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    // Taken from the index, so a star skipped above does not shift the others: index 2 still rates
    // 3.
    const int count = static_cast<int>(i) + 1;
    button->onClick().AddListener([self, count] {
      if (UIPopupRate* me = self.get()) me->Rate(count);
    });
  }
}

void UIPopupRate::OnDestroy() { closing_.Kill(); }

void UIPopupRate::Rate(int star) {
  for (size_t i = 0; i < stars.size(); ++i) {
    engine::Image* image = stars[i].get();
    // With star 3, indexes 0 to 2 take spr[1] and the rest take spr[0].
    const size_t which = static_cast<int>(i) < star ? 1 : 0;
    if (image && which < spr.size()) image->SetSprite(spr[which]);
  }
  if (star == 5) SaveActivityTime(true);
  engine::Handle<UIPopupRate> self(this);
  // Another tap during the wait restarts it, so one closing runs, with the latest rating.
  closing_.Kill();
  closing_ = engine::Tween::DelayedCall(kCloseDelay, [self, star] {
    UIPopupRate* me = self.get();
    if (!me) return;
    if (star == 5) engine::Application::OpenURL(UIManager::shareUrl);
    me->Hide();
  });
  closing_.SetLink(this);
}

void UIPopupRate::SaveActivityTime(bool isFinish) {
  if (!isFinish) return;
  engine::Prefs::SetInt("rate", 1);
  // Written at once: an app closed before its next save still never asks again.
  engine::Prefs::Save();
}

void UIPopupRate::VisitFields(engine::FieldVisitor& v) {
  UICore::VisitFields(v);
  v("stars", stars);
  v("spr", spr);
  v("native", native);
}
