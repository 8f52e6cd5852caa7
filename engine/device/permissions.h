#pragma once
// The device's runtime permissions (e.g. "android.permission.POST_NOTIFICATIONS"): whether the app
// holds one, and asking the user for it.
//
// On the desktop this is a stand-in: every permission is held unless a test takes it away (Set);
// a request is recorded and, when a test said what the user answers (AnswerRequests), grants or
// refuses it; otherwise the dialog stays open and nothing changes.

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Permissions {
 public:
  static bool HasUserAuthorizedPermission(const std::string& permission);
  static void RequestUserPermission(const std::string& permission);

  // Stand-in side.
  static void Set(const std::string& permission, bool granted);
  // What the user answers to later requests; nothing: the dialog stays open.
  static void AnswerRequests(std::optional<bool> granted);
  static std::vector<std::string> requested();
  // Every permission held again, no request recorded (tests; also at Engine::Reset).
  static void Reset();
};

}  // namespace engine
