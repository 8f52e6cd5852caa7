/*
 * Writes take one of two paths: when the client is logged in and the network is reachable, a POST
 * starts at once; otherwise the values are merged into a static map and a single coroutine on the
 * client sends them later. The held map, its flag and the coroutine's handle are shared by these
 * paths and have no lock. Reads are GET requests whose text answer goes to the caller as it is or
 * parsed first. Without a client instance, requests are dropped and no callback runs.
 */
#include "sdk/users/qev_user.h"

#include <exception>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "sdk/utilities/domain_helper.h"
#include "sdk/utilities/safe_call.h"
#include "sdk/utilities/text.h"

namespace qev {

// Handle of the last started waiting sender. Empty or no longer running means that the next held
// value must start a new one.
std::optional<engine::RoutineHandle> QEVUser::routineDelayRequest;
QEVUser::PropertyMap QEVUser::queueParams;
// Set by each merge into the held map and cleared when the sender takes the map; it is the loop
// condition of WaitingSender.
bool QEVUser::queued = false;

namespace {

bool IsReachable() { return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable; }

bool CanSendNow(const QEVClient& client) { return client.IsLoggedIn() && IsReachable(); }

// A fresh engine (tests) forgets the held map, as a new process would.
void HookReset() {
  // The initializer of a local static runs on the first call only, so repeated sets still add a
  // single hook.
  static const bool hooked = [] {
    engine::Engine::AddResetHook([] { QEVUser::ForgetHeldProperties(); });
    return true;
  }();
  (void)hooked;
}

// A string gives its bare content without JSON quotes, null gives an empty text, and anything else
// its compact JSON, so 5 becomes "5". The replace handler substitutes invalid UTF-8 instead of
// throwing.
std::string TextForm(const engine::json::Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_null()) return std::string();
  return value.dump(-1, ' ', false, engine::json::Json::error_handler_t::replace);
}

}  // namespace

std::string QEVUser::PropertyUrl() { return DomainHelper::FormatUrl(DomainHelper::domainQEV.Get(), "/api/user/set"); }

std::string QEVUser::GetPropertyUrl() {
  return DomainHelper::FormatUrl(DomainHelper::domainQEV.Get(), "/api/user/properties?fields={0}");
}

std::string QEVUser::GetInviteCountUrl() {
  return DomainHelper::FormatUrl(DomainHelper::domainGame.Get(), "/api/user/inviteCount");
}

void QEVUser::SetUserProperties(const std::vector<Property>& properties) {
  if (!QEVClient::GetInstance()) return;
  PropertyMap parameters;
  for (const Property& property : properties) parameters[PropertyPresetName(property.name)] = property.value;
  SetUserProperties(parameters);
}

void QEVUser::ForgetHeldProperties() {
  queueParams.clear();
  queued = false;
  routineDelayRequest.reset();
}

void QEVUser::SetUserProperties(const PropertyMap& parameters) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  HookReset();
  if (CanSendNow(*client)) {
    // A held older value of the same name must not overwrite this one when the waiting sender runs.
    for (const auto& [name, value] : parameters) queueParams.erase(name);
    client->StartCoroutine(client->SendRequest<std::string>(ToRequestInfo(parameters), nullptr, nullptr, true));
    return;
  }
  // Merges name by name: {a:1, b:2} held and {b:3} set leaves {a:1, b:3}.
  for (const auto& [name, value] : parameters) queueParams[name] = value;
  queued = true;
  // One sender is enough, since a running one checks the flag again after its send and picks up
  // what was merged meanwhile.
  if (!HasWaitingSender()) routineDelayRequest = client->StartCoroutine(WaitingSender(client));
}

bool QEVUser::HasWaitingSender() { return routineDelayRequest && routineDelayRequest->IsRunning(); }

engine::Routine QEVUser::WaitingSender(QEVClient* client) {
  // The routine belongs to the client, so the pointer lives as long as the routine does.
  while (queued) {
    std::function<bool()> ready = [client] { return CanSendNow(*client); };
    co_await engine::WaitUntil{std::move(ready)};
    // The map is taken and the flag cleared before the send is awaited. Values held during the
    // send then land in an empty map and set the flag again, which gives another round; clearing
    // afterwards would lose them. The explicit clear is needed because a moved-from map has no
    // guaranteed content.
    PropertyMap parameters = std::move(queueParams);
    queueParams.clear();
    queued = false;
    auto send = client->SendRequest<std::string>(ToRequestInfo(parameters), nullptr, nullptr, true);
    co_await std::move(send);
  }
  routineDelayRequest.reset();
}

// Filters the entries and builds the POST. A refused entry is logged and left out while the others
// still go: {"name":"a|b", "level":3} sends only level.
RequestInfo QEVUser::ToRequestInfo(const PropertyMap& parameters) {
  PropertyMap body;
  for (const auto& [name, value] : parameters) {
    if (name.empty()) {
      engine::Debug::LogError("Property name is null or empty!!");
      continue;
    }
    if (name == "name" || name == "avatar") {
      const std::string text = TextForm(value);
      if (text.find('|') != std::string::npos) {
        engine::Debug::LogError("Invalid character in " + text);
        continue;
      }
    }
    // Stores the original JSON value, not its text form, so a number stays a number in the body.
    body[name] = value;
  }
  RequestInfo requestInfo(PropertyUrl(), "POST");
  const std::string json = engine::json::SerializeObject(body);
  requestInfo.SetBodyRaw(std::vector<std::uint8_t>(json.begin(), json.end()));
  requestInfo.SetContentType("application/json");
  return requestInfo;
}

void QEVUser::GetProperties(const std::optional<std::vector<PropertyPreset>>& fields,
                            std::function<void(const std::string&)> onSuccess, QEVClient::ErrorCallback errorCallBack) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  std::string joined;
  if (fields) {
    for (const PropertyPreset field : *fields) {
      if (!joined.empty()) joined += ',';
      joined += PropertyPresetName(field);
    }
  }
  std::string url = GetPropertyUrl();
  // Relies on GetPropertyUrl containing "{0}", whose three characters are replaced; without it,
  // find returns npos and replace throws. Two fields give "A,B", none leaves the parameter empty.
  url.replace(url.find("{0}"), 3, joined);
  client->StartCoroutine(client->SendRequest<std::string>(
      RequestInfo(std::move(url), "GET"),
      [onSuccess = std::move(onSuccess)](const std::string& text) {
        if (onSuccess) onSuccess(text);
      },
      std::move(errorCallBack), true));
}

void QEVUser::GetProperties(std::function<void(const UserProperties&)> onSuccess, QEVClient::ErrorCallback errorCallBack) {
  // Captures copies of both callbacks, because errorCallBack is also moved into the request below
  // and has to serve failed requests as well as unreadable answers.
  auto parse = [onSuccess, errorCallBack](const std::string& text) {
    if (text.empty()) {
      SafeCall(errorCallBack, 200, std::string("Not Found Data"));
      return;
    }
    try {
      UserProperties properties;
      std::string error;
      // Turning the parse failure into an exception gives it the same exit as a throwing
      // onSuccess: both reach errorCallBack with 200.
      if (!engine::json::DeserializeObject(text, properties, &error)) throw engine::json::Error(error);
      if (onSuccess) onSuccess(properties);
    } catch (const std::exception& e) {
      SafeCall(errorCallBack, 200, std::string(e.what()));
    } catch (...) {
      SafeCall(errorCallBack, 200, std::string("unknown error"));
    }
  };
  GetProperties(std::nullopt, std::move(parse), std::move(errorCallBack));
}

void QEVUser::GetInviteCount(std::function<void(std::int32_t)> onComplete) {
  QEVClient* client = QEVClient::GetInstance();
  if (!client) return;
  client->StartCoroutine(client->SendRequest<std::string>(
      RequestInfo(GetInviteCountUrl(), "GET"),
      [onComplete = std::move(onComplete)](const std::string& text) {
        if (!onComplete) return;
        // Text that is no number, or one beyond 32 bits such as 3000000000, ends here without a
        // call.
        const std::optional<std::int32_t> count = TryParseInt32(text);
        if (!count) return;
        try {
          onComplete(*count);
        } catch (...) {
        }
      },
      nullptr, true));
}

}  // namespace qev
