#pragma once
// Whether a newer version of the app exists. Needs no login (a token goes along when one is held).

#include <functional>
#include <string>

#include "sdk/core/qev_client.h"
#include "sdk/models/update_info.h"

namespace qev {

class QEVApp {
 public:
  static std::string GetUpdateUrl();
  // An empty answer calls nothingUpdateCallBack; an answer that cannot be read, or a throwing
  // onSuccess, reaches errorCallback with 200; pipeline errors reach it unchanged.
  static void GetUpdate(const std::string& lang, std::function<void(const UpdateInfo&)> onSuccess,
                        std::function<void()> nothingUpdateCallBack, QEVClient::ErrorCallback errorCallback);
};

}  // namespace qev
