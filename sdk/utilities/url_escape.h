#pragma once
// Percent-encoding of one URL path segment or one query value: letters, digits and - . _ ~ stay,
// every other byte of the UTF-8 text becomes %XX (upper-case hex), "/" and "&" included.

#include <string>
#include <string_view>

namespace qev {

std::string EscapeUrlComponent(std::string_view text);

}  // namespace qev
