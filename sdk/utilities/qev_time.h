#pragma once
// The backend's UTC clock.

#include <functional>
#include <string>

#include "sdk/utilities/ticks.h"

namespace qev {

class QEVTime {
 public:
  static std::string TimeUrl();
  // onSuccess gets the server's UTC date and time; an answer that is no tick count calls nothing.
  // A tick count out of range, a throwing onSuccess or a failed request reach onFail with a text.
  static void GetUTCTime(std::function<void(DateTime)> onSuccess, std::function<void(const std::string&)> onFail);
};

}  // namespace qev
