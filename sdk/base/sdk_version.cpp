/*
 * Exposes the build's version macro as a view, without copying it.
 */
#include "sdk/base/sdk_version.h"

namespace qev {

std::string_view SdkVersionText() { return QEV_SDK_VERSION; }

}  // namespace qev
