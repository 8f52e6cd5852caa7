#pragma once
// The local in-house ad cache: one cached ad (QEVAdsData) per slot kind, stored as JSON under a
// preference key. A slot counts only while its creative file exists.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/ads/ads_models.h"
#include "sdk/ads/qev_ads_type.h"
#include "sdk/base/serializable_object.h"

namespace qev {

class QEVAdsData : public SerializableObject<QEVAdsData> {
 public:
  QEVAdsData() = default;
  QEVAdsData(std::string idValue, QEVAdsType typeValue, std::string fileNameValue, std::string urlRedirectValue,
             std::string filePathValue)
      : id(std::move(idValue)),
        type(typeValue),
        fileName(std::move(fileNameValue)),
        urlRedirect(std::move(urlRedirectValue)),
        filePath(std::move(filePathValue)) {}

  std::string id;
  QEVAdsType type = QEVAdsType::Icon;
  std::string fileName;
  std::string urlRedirect;
  std::string filePath;

  // filePath is set and a file is there.
  bool IsAdsAvaiable() const;
  std::string GetAdsPath() const { return filePath; }

  ENGINE_JSON_FIELDS(id, type, fileName, urlRedirect, filePath)
};

class QEVAdsStore : public SerializableObject<QEVAdsStore> {
 public:
  using Slot = std::optional<QEVAdsData>;

  Slot icon;
  Slot banner;
  Slot square;
  Slot adFullPortrait;
  Slot adFullLandscape;
  Slot videoPortrait;
  Slot videoLandscape;

  // The usable ad of each kind (set and its file present), else none.
  Slot GetIconAd() const;
  Slot GetBannerAd() const;
  Slot GetSquareAd() const;
  // By the screen's orientation: the portrait or the landscape slot.
  Slot GetInterstitialAd() const;
  Slot GetVideoAd() const;
  // Icon, Banner, Square: their slots; full-screen and video kinds: by orientation; else none.
  Slot GetAdsData(QEVAdsType type) const;

  // Empties slot 1 to 7; other values change nothing. Memory only.
  void ResetAds(QEVAdsType type);
  // Puts the item's ad into its slot (types 1 to 7). Memory only.
  void UpdateAdsData(const Campaign& campaign, const AdsItem& item, const std::string& adsFolder);

  // The seven slots in their order (slot n - 1 holds the ad of QEVAdsType n).
  std::array<Slot*, 7> Slots() { return {&icon, &banner, &square, &adFullPortrait, &adFullLandscape, &videoPortrait, &videoLandscape}; }

  // Width at least height.
  static bool IsLandScape();

  // Reads the stored JSON. Each slot's path is rebuilt from the creative folder and its checked
  // file name (a slot whose name is unsafe reads as empty). False, with the reason, on bad text.
  static bool Read(std::string_view text, const std::string& adsFolder, QEVAdsStore& out, std::string& error);

  ENGINE_JSON_FIELDS(icon, banner, square, adFullPortrait, adFullLandscape, videoPortrait, videoLandscape)

 private:
  Slot* SlotOf(QEVAdsType type);
};

}  // namespace qev
