/*
 * Carries the app id, system number, app version, language and SDK version that the update check
 * posts as JSON.
 */
#pragma once
// Body of the app-update check (plain-record JSON, members in this order).

#include <cstdint>
#include <string>

#include "sdk/base/serializable_object.h"

namespace qev {

class GetUpdateAppRequest : public SerializableObject<GetUpdateAppRequest> {
 public:
  GetUpdateAppRequest() = default;
  GetUpdateAppRequest(std::string appIdValue, std::int32_t osValue, std::string versionValue, std::string langValue,
                      std::string sdkVersionValue)
      : appId(std::move(appIdValue)),
        os(osValue),
        version(std::move(versionValue)),
        lang(std::move(langValue)),
        sdkVersion(std::move(sdkVersionValue)) {}

  std::string appId;
  std::int32_t os = 0;
  std::string version;
  std::string lang;
  std::string sdkVersion;

  // The list drives the JSON writer, so a new member is sent only once it is named here, and
  // renaming one changes the body.
  ENGINE_JSON_FIELDS(appId, os, version, lang, sdkVersion)
};

}  // namespace qev
