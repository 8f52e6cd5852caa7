#pragma once
// Named properties of the logged-in user at the backend: set (fire and forget; held in memory while
// logged out or offline and sent once both are back) and read back, and the user's invite count.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/json/json.h"
#include "sdk/core/qev_client.h"
#include "sdk/base/request_info.h"
#include "sdk/models/property.h"
#include "sdk/models/user_properties.h"

namespace qev {

class QEVUser {
 public:
  // Property name -> any JSON value, in the order set.
  using PropertyMap = engine::json::Json::object_t;

  static std::string PropertyUrl();
  static std::string GetPropertyUrl();
  static std::string GetInviteCountUrl();

  // One entry per property, keyed by its preset's member name; a later one of the same name wins.
  static void SetUserProperties(const std::vector<Property>& properties);
  static void SetUserProperties(std::initializer_list<Property> properties) {
    SetUserProperties(std::vector<Property>(properties));
  }
  // Sends now when logged in and online; otherwise merges into the held map (a later value of a name
  // replaces the earlier) for the waiting sender. Failures reach only QEVClient::OnApiError.
  static void SetUserProperties(const PropertyMap& parameters);

  // The answer text unchanged. No fields (absent or empty) asks for every property.
  static void GetProperties(const std::optional<std::vector<PropertyPreset>>& fields,
                            std::function<void(const std::string&)> onSuccess, QEVClient::ErrorCallback errorCallBack);
  // The answer parsed; an empty answer is (200, "Not Found Data"), an unreadable one (200, reason).
  static void GetProperties(std::function<void(const UserProperties&)> onSuccess, QEVClient::ErrorCallback errorCallBack);
  // Called only with a readable number; failures are dropped.
  static void GetInviteCount(std::function<void(std::int32_t)> onComplete);

  // Whether a waiting sender is active, and the map it will send (tests, samples).
  static bool HasWaitingSender();
  static const PropertyMap& QueuedProperties() { return queueParams; }
  // Drops the held map (a restart: nothing survives the app run).
  static void ForgetHeldProperties();

 private:
  static RequestInfo ToRequestInfo(const PropertyMap& parameters);
  static engine::Routine WaitingSender(QEVClient* client);

  static std::optional<engine::RoutineHandle> routineDelayRequest;
  static PropertyMap queueParams;
  static bool queued;
};

}  // namespace qev
