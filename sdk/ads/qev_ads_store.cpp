/*
 * Holds one cached in-house ad per slot kind and decides whether it can be shown now. The getters
 * hand out a copy of a slot only while its creative file is on disk, choosing full-screen and
 * video slots by screen orientation. UpdateAdsData and ResetAds go through SlotOf to change
 * exactly the slot a type names. Read rebuilds a whole store from JSON, recomputing each path and
 * type before the caller's store is replaced.
 */
#include "sdk/ads/qev_ads_store.h"

#include <filesystem>

#include "engine/core/application.h"
#include "engine/json/json.h"
#include "sdk/ads/creative_files.h"

namespace qev {

std::string ToString(QEVAdsType type) {
  switch (type) {
    case QEVAdsType::Icon: return "Icon";
    case QEVAdsType::Banner: return "Banner";
    case QEVAdsType::Square: return "Square";
    case QEVAdsType::AdFullPortrait: return "AdFullPortrait";
    case QEVAdsType::AdFullLandscape: return "AdFullLandscape";
    case QEVAdsType::VideoAdPortrait: return "VideoAdPortrait";
    case QEVAdsType::VideoAdLandscape: return "VideoAdLandscape";
  }
  // Reached only by a value outside the enum, so a cast 9 gives "9".
  return std::to_string(static_cast<std::int32_t>(type));
}

bool AdsItem::IsAdsAvaiable() const { return IsAdsAvaiable(creative::DefaultFolder()); }

bool AdsItem::IsAdsAvaiable(const std::string& adsFolder) const { return creative::Exists(adsFolder, name); }

bool QEVAdsData::IsAdsAvaiable() const {
  if (filePath.empty()) return false;
  // With an error_code a failed file query returns false instead of throwing.
  std::error_code ec;
  return std::filesystem::is_regular_file(filePath, ec);
}

namespace {
QEVAdsStore::Slot Usable(const QEVAdsStore::Slot& slot) {
  // The disk is checked on every call, so an ad whose file vanished is withheld while its slot
  // stays filled.
  if (slot && slot->IsAdsAvaiable()) return slot;
  return std::nullopt;
}
}  // namespace

QEVAdsStore::Slot QEVAdsStore::GetIconAd() const { return Usable(icon); }
QEVAdsStore::Slot QEVAdsStore::GetBannerAd() const { return Usable(banner); }
QEVAdsStore::Slot QEVAdsStore::GetSquareAd() const { return Usable(square); }
// The other orientation is no fallback: on a 1080x1920 screen an empty portrait slot gives none,
// even if the landscape slot is filled.
QEVAdsStore::Slot QEVAdsStore::GetInterstitialAd() const { return Usable(IsLandScape() ? adFullLandscape : adFullPortrait); }
QEVAdsStore::Slot QEVAdsStore::GetVideoAd() const { return Usable(IsLandScape() ? videoLandscape : videoPortrait); }

QEVAdsStore::Slot QEVAdsStore::GetAdsData(QEVAdsType type) const {
  switch (type) {
    case QEVAdsType::Icon: return GetIconAd();
    case QEVAdsType::Banner: return GetBannerAd();
    case QEVAdsType::Square: return GetSquareAd();
    // The screen outweighs the requested orientation: AdFullPortrait on a 1920x1080 screen returns
    // the landscape ad.
    case QEVAdsType::AdFullPortrait:
    case QEVAdsType::AdFullLandscape: return GetInterstitialAd();
    case QEVAdsType::VideoAdPortrait:
    case QEVAdsType::VideoAdLandscape: return GetVideoAd();
  }
  return std::nullopt;
}

// Exact mapping, with no orientation or file check; callers must test for null.
QEVAdsStore::Slot* QEVAdsStore::SlotOf(QEVAdsType type) {
  switch (type) {
    case QEVAdsType::Icon: return &icon;
    case QEVAdsType::Banner: return &banner;
    case QEVAdsType::Square: return &square;
    case QEVAdsType::AdFullPortrait: return &adFullPortrait;
    case QEVAdsType::AdFullLandscape: return &adFullLandscape;
    case QEVAdsType::VideoAdPortrait: return &videoPortrait;
    case QEVAdsType::VideoAdLandscape: return &videoLandscape;
  }
  return nullptr;
}

void QEVAdsStore::ResetAds(QEVAdsType type) {
  if (Slot* slot = SlotOf(type)) slot->reset();
}

void QEVAdsStore::UpdateAdsData(const Campaign& campaign, const AdsItem& item, const std::string& adsFolder) {
  // The cast accepts any number; SlotOf then turns values such as 0 or 8 into null, and nothing
  // changes.
  const auto type = static_cast<QEVAdsType>(item.type);
  Slot* slot = SlotOf(type);
  if (!slot) return;
  const std::string path = creative::PathFor(adsFolder, item.name);
  // An empty path leaves the slot's previous ad in place.
  if (path.empty()) return;
  *slot = QEVAdsData(campaign.id, type, item.name, item.installLink, path);
}

bool QEVAdsStore::IsLandScape() { return engine::Screen::width() >= engine::Screen::height(); }

bool QEVAdsStore::Read(std::string_view text, const std::string& adsFolder, QEVAdsStore& out, std::string& error) {
  // Parsing into a local store keeps `out` untouched when the text is bad.
  QEVAdsStore read;
  if (!engine::json::FromJson(text, read, &error)) return false;
  // Slots() must keep the enum's order, since index 3 is given type 4, AdFullPortrait, below.
  const std::array<Slot*, 7> slots = read.Slots();
  for (size_t i = 0; i < slots.size(); ++i) {
    Slot* slot = slots[i];
    if (!slot->has_value()) continue;
    // A record without a path is no ad; a stored path is never trusted, only the checked name.
    const std::string path = (*slot)->filePath.empty() ? std::string() : creative::PathFor(adsFolder, (*slot)->fileName);
    if (path.empty()) {
      slot->reset();
      continue;
    }
    (*slot)->filePath = path;
    (*slot)->type = static_cast<QEVAdsType>(i + 1);
  }
  out = std::move(read);
  return true;
}

}  // namespace qev
