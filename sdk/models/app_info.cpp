/*
 * Builds the ad-integration records, trimming ids, keys and versions so that stray blanks around
 * them do not reach the report.
 */
#include "sdk/models/app_info.h"

#include "sdk/utilities/text.h"

namespace qev {

// The environment is moved in as given; only the token and the version are trimmed.
AdjustInfo::AdjustInfo(const std::string& appToken, std::string env, const std::string& version)
    : appTokenKey(Trim(appToken)), environment(std::move(env)), sdkVersion(Trim(version)) {}

IronSourceInfo::IronSourceInfo(const std::string& key, const std::string& version)
    : appKey(Trim(key)), sdkVersion(Trim(version)) {}

MAXInfo::MAXAdUnit::MAXAdUnit(const std::string& id, MAXAdFormat format) : adUnitId(Trim(id)), adFormat(format) {}

// Each unit trimmed its own id when it was built, so the list is taken over as it is.
MAXInfo::MAXInfo(const std::string& key, const std::string& version, std::vector<MAXAdUnit> units)
    : sdkKey(Trim(key)), sdkVersion(Trim(version)), adUnits(std::move(units)) {}

AdmobInfo::AdmobAdUnit::AdmobAdUnit(const std::string& id, AdmobAdFormat format) : adUnitId(Trim(id)), adFormat(format) {}

AdmobInfo::AdmobInfo(const std::string& appId, std::vector<AdmobAdUnit> units)
    : admobAppId(Trim(appId)), adUnits(std::move(units)) {}

}  // namespace qev
