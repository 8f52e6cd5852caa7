/*
 * Groups the ad-integration parts in one object whose members start absent and are filled
 * independently, in any order. Each class repeats its members in ENGINE_JSON_FIELDS, so a renamed
 * member has to be changed there too.
 */
#pragma once
// Body of the tester report: the app's ad-integration ids, package name and certificate hash
// (written by the general JSON mapper; absent parts as null).

#include <optional>
#include <string>

#include "sdk/base/serializable_object.h"
#include "sdk/models/mediations/admob_info.h"
#include "sdk/models/mediations/iron_source_info.h"
#include "sdk/models/mediations/max_info.h"

namespace qev {

class AdjustInfo : public SerializableObject<AdjustInfo> {
 public:
  AdjustInfo(const std::string& appTokenKey, std::string environment, const std::string& sdkVersion);

  std::string appTokenKey;
  std::string environment;
  std::string sdkVersion;

  ENGINE_JSON_FIELDS(appTokenKey, environment, sdkVersion)
};

class FacebookInfo : public SerializableObject<FacebookInfo> {
 public:
  // Both texts are kept exactly as given, whereas AdjustInfo trims its token and version.
  FacebookInfo(std::string id, std::string token) : appId(std::move(id)), clientToken(std::move(token)) {}

  std::string appId;
  std::string clientToken;

  ENGINE_JSON_FIELDS(appId, clientToken)
};

class AppInfo : public SerializableObject<AppInfo> {
 public:
  // AdjustInfo has no default constructor, so optional is also what lets an AppInfo exist before
  // this part is known.
  std::optional<AdjustInfo> adjustInfo;
  std::optional<IronSourceInfo> ironSourceInfo;
  std::optional<MAXInfo> maxInfo;
  std::optional<AdmobInfo> admobInfo;
  std::optional<FacebookInfo> facebookInfo;
  // This and keyhash have no setter and are assigned directly.
  std::optional<std::string> packageName;
  std::optional<std::string> keyhash;

  // A second call replaces the whole part; nothing is merged with the earlier one.
  void SetAdjustInfo(AdjustInfo info) { adjustInfo = std::move(info); }
  void SetIronSourceInfo(IronSourceInfo info) { ironSourceInfo = std::move(info); }
  void SetMAXInfo(MAXInfo info) { maxInfo = std::move(info); }
  void SetAdmobInfo(AdmobInfo info) { admobInfo = std::move(info); }
  void SetFacebookInfo(FacebookInfo info) { facebookInfo = std::move(info); }

  ENGINE_JSON_FIELDS(adjustInfo, ironSourceInfo, maxInfo, admobInfo, facebookInfo, packageName, keyhash)
};

}  // namespace qev
