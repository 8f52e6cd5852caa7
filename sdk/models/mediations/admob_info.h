/*
 * Pairs an app id with a list of typed ad units; both levels are serializable objects with their
 * own field lists.
 */
#pragma once
// Ad-network ids of the tester report: app id and ad units.

#include <string>
#include <vector>

#include "sdk/base/serializable_object.h"

namespace qev {

class AdmobInfo : public SerializableObject<AdmobInfo> {
 public:
  // The numbers are not interchangeable with MAXInfo::MAXAdFormat: Interstitial is 3 here and 2
  // there, so convert by name and not by cast.
  enum class AdmobAdFormat {
    AppOpen = 1,
    Banner = 2,
    Interstitial = 3,
    Native = 4,
    Rewarded = 5,
    RewardedIntersitial = 6,
    CollapsibleBanner = 7,
  };

  class AdmobAdUnit : public SerializableObject<AdmobAdUnit> {
   public:
    AdmobAdUnit(const std::string& adUnitId, AdmobAdFormat adFormat);

    std::string adUnitId;
    AdmobAdFormat adFormat;

    ENGINE_JSON_FIELDS(adUnitId, adFormat)
  };

  AdmobInfo(const std::string& admobAppId, std::vector<AdmobAdUnit> adUnits);

  std::string admobAppId;
  std::vector<AdmobAdUnit> adUnits;

  ENGINE_JSON_FIELDS(admobAppId, adUnits)
};

}  // namespace qev
