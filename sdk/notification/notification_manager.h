#pragma once
// Tells the backend which local notification opened the app: on its first frame the component asks
// the device for the notification whose tap launched the app and logs "notification_local_click".
// Not the game's notification scheduler (::NotificationManager), which shares its simple name.

#include <exception>
#include <string>

#include "engine/core/component.h"
#include "sdk/base/static_event.h"

namespace qev {

class NotificationManager : public engine::Component {
 public:
  // The failure of a report; its progress texts.
  static inline StaticEvent<const std::exception&> OnException;
  static inline StaticEvent<const std::string&> OnLog;

  void Start() override;

 private:
  void GetLastNotification();
};

}  // namespace qev
