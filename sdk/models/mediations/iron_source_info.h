#pragma once
// Ad-mediation ids of the tester report.

#include <string>

#include "sdk/base/serializable_object.h"

namespace qev {

class IronSourceInfo : public SerializableObject<IronSourceInfo> {
 public:
  IronSourceInfo(const std::string& appKey, const std::string& sdkVersion);

  std::string appKey;
  std::string sdkVersion;

  ENGINE_JSON_FIELDS(appKey, sdkVersion)
};

}  // namespace qev
