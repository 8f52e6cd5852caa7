#pragma once
// The SDK library's version text (a build setting).

#include <string_view>

namespace qev {

std::string_view SdkVersionText();

}  // namespace qev
