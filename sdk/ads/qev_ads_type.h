#pragma once
// The in-house ad slot kinds (also the "type" number of the ads API) and which side of the
// arbitration goes first.

#include <cstdint>
#include <string>

namespace qev {

enum class QEVAdsType : std::int32_t {
  Icon = 1,
  Banner = 2,
  Square = 3,
  AdFullPortrait = 4,
  AdFullLandscape = 5,
  VideoAdPortrait = 6,
  VideoAdLandscape = 7,
};

// The server's answer is passed on as it came; only InHouse (0) puts in-house ads first.
enum class AdSourceType : std::int32_t { InHouse = 0, OutHouse = 1 };

// The member name ("AdFullPortrait"), or the number as text for a value that is no member.
std::string ToString(QEVAdsType type);

}  // namespace qev
