/*
 * Maps ad result codes, ad kinds and flags to fixed string literals, so callers have nothing to
 * free.
 */
#pragma once
// The member names of the ad enums, as the ad logs print them.

#include "game/monetization/ad_types.h"

inline const char* ToString(AdEvent adEvent) {
  // Without a default label a compiler can warn about an enumerator that has no case. A value
  // outside the enum, such as 42 cast to AdEvent, leaves the switch and reads "Unknown".
  switch (adEvent) {
    case AdEvent::Fail: return "Fail";
    case AdEvent::Load: return "Load";
    case AdEvent::Offer: return "Offer";
    case AdEvent::Show: return "Show";
    case AdEvent::Success: return "Success";
    case AdEvent::Click: return "Click";
    case AdEvent::Close: return "Close";
    case AdEvent::Cancel: return "Cancel";
    case AdEvent::NotInternet: return "NotInternet";
    case AdEvent::NotAvailable: return "NotAvailable";
    case AdEvent::NotTimeToShow: return "NotTimeToShow";
  }
  return "Unknown";
}

inline const char* ToString(AdType adType) {
  switch (adType) {
    case AdType::Interstitial: return "Interstitial";
    case AdType::VideoReward: return "VideoReward";
    case AdType::Banner: return "Banner";
  }
  return "Unknown";
}

inline const char* TrueFalse(bool value) { return value ? "True" : "False"; }
