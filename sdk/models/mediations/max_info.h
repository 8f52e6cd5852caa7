/*
 * Groups the mediation SDK's key and version with a list of ad units, each a serializable object
 * of its own.
 */
#pragma once
// Ad-mediation ids of the tester report: SDK key, version and ad units.

#include <string>
#include <vector>

#include "sdk/base/serializable_object.h"

namespace qev {

class MAXInfo : public SerializableObject<MAXInfo> {
 public:
  // Numbered separately from AdmobInfo::AdmobAdFormat: CollapsibleBanner is 6 here but 7 there,
  // while Native and Rewarded happen to agree.
  enum class MAXAdFormat { Banner = 1, Interstitial = 2, MREC = 3, Native = 4, Rewarded = 5, CollapsibleBanner = 6 };

  class MAXAdUnit : public SerializableObject<MAXAdUnit> {
   public:
    MAXAdUnit(const std::string& adUnitId, MAXAdFormat adFormat);

    std::string adUnitId;
    MAXAdFormat adFormat;

    ENGINE_JSON_FIELDS(adUnitId, adFormat)
  };

  MAXInfo(const std::string& sdkKey, const std::string& sdkVersion, std::vector<MAXAdUnit> adUnits);

  std::string sdkKey;
  std::string sdkVersion;
  std::vector<MAXAdUnit> adUnits;

  ENGINE_JSON_FIELDS(sdkKey, sdkVersion, adUnits)
};

}  // namespace qev
