/*
 * Waits for UpdateVersionGame, takes the link and message from its record and opens the popup with
 * them. The link is checked when the update button is tapped, not when the record arrives, so the
 * message still shows when the link cannot be opened. Listening starts in OnComponentCreate and
 * ends in OnDestroy; the buttons are bound in Start.
 */
#include "game/screens/ui_update_popup.h"

#include <algorithm>
#include <cctype>

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/framework/event_dispatcher.h"
#include "game/framework/ui_manager.h"
#include "game/screens/screen_common.h"

ENGINE_COMPONENT(UIUpdatePopup);

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
    // tolower is undefined for negative values other than EOF, so each char passes through
    // unsigned char first.
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

bool UIUpdatePopup::IsOpenableLink(std::string_view url) {
  // Tested first, since an unset store address would compare equal to an empty link.
  if (url.empty()) return false;
  if (url == UIManager::shareUrl) return true;
  // The app's store links are accepted before the scheme test, so they may use a scheme other than
  // http or https.
  if (UIManager* ui = UIManager::instance.get(); ui && (url == ui->urlAndroid() || url == ui->urlIOS())) return true;
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://")) rest = 8;
  else if (StartsWithNoCase(url, "http://")) rest = 7;
  else return false;
  for (char c : url) {
    // Where char is signed, bytes above 0x7f would be negative and be refused as control
    // characters.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f || c == '\\') return false;
  }
  // A host must follow the scheme.
  const std::string_view host = url.substr(rest, url.find_first_of("/?#", rest) - rest);
  // With the https scheme followed by a.b/c, rest is 8 and the next slash is at 11, so host is the
  // three characters a.b. A slash right after the scheme leaves it empty.
  return !host.empty() && host.front() != '@' && host.front() != ':';
}

void UIUpdatePopup::OnComponentCreate() {
  UICore::OnComponentCreate();
  EventDispatcher::Instance()->RegisterListener(EventID::UpdateVersionGame, this, &UIUpdatePopup::UpdateVersionGameHandler);
}

void UIUpdatePopup::OnDestroy() {
  if (EventDispatcher* bus = EventDispatcher::Existing()) {
    bus->RemoveListener(EventID::UpdateVersionGame, this, &UIUpdatePopup::UpdateVersionGameHandler);
  }
}

void UIUpdatePopup::Start() {
  engine::Handle<UIUpdatePopup> self(this);
  if (engine::Button* update = updateButton.get()) {
    update->onClick().AddListener([self] {
      if (UIUpdatePopup* me = self.get()) me->UpdateClick();
    });
  }
  if (engine::Button* close = closeButton.get()) {
    close->onClick().AddListener([self] {
      if (UIUpdatePopup* me = self.get()) me->CloseClick();
    });
  }
}

void UIUpdatePopup::UpdateVersionGameHandler(const EventPayload& param) {
  const DataUpdateGame* data = param.Get<DataUpdateGame>();
  if (!data) {
    engine::Debug::LogWarning("[UIUpdatePopup] UpdateVersionGame without its record");
    return;
  }
  Show(*data);
}

void UIUpdatePopup::Show(DataUpdateGame data) {
  link = std::move(data.link);
  message = std::move(data.message);
  if (engine::Text* text = contentText.get()) {
    // The message comes from the server: shown as it is written, never as markup.
    text->SetSupportRichText(false);
    text->SetText(message);
  }
  // Only the two strings were moved out of data, so canUpdate still holds its value; true hides
  // the close button.
  screens::SetActive(closeButton, !data.canUpdate);
  // Qualified, as a bare Show({}) could also match the overload that takes a DataUpdateGame.
  UICore::Show({});
}

void UIUpdatePopup::UpdateClick() {
  if (!IsOpenableLink(link)) {
    engine::Debug::LogWarning("[UIUpdatePopup] the update link is not an http or https address; not opened");
    return;
  }
  engine::Application::OpenURL(link);
}

void UIUpdatePopup::CloseClick() { Hide(); }

void UIUpdatePopup::VisitFields(engine::FieldVisitor& v) {
  UICore::VisitFields(v);
  v("closeButton", closeButton);
  v("updateButton", updateButton);
  v("contentText", contentText);
  v("link", link);
  v("message", message);
}
