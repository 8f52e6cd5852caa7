#pragma once
// The collapsible bottom banner of the game screen: a full-width adaptive banner that the network
// shows expanded and the player collapses. While it is collapsed and no level list is open it is
// asked for again every `timeCollap` seconds of game time; its expanding and collapsing are posted
// on the event bus (OnOpenCollapible / OnCloseCollapible, one key) so that the level list can hide
// and show its native ads. The ad views answer on their own thread; every answer is handled on
// the main thread. No request and no show while the user has removed ads.

#include <memory>
#include <string>

#include "engine/core/fields.h"
#include "game/framework/singleton.h"

namespace platform::adview {
class BannerView;
}

class AdmobManager : public Singleton<AdmobManager> {
 public:
  // The banner ad unit (a scene setting).
  std::string BANNERId;
  // The banner is collapsed; the callers that start the banner set it first.
  bool isCloseCollap = false;
  // The level list is open: no reloads while it is.
  bool m_IsOpenPopupLevel = false;
  // Time left until the next request, and the request interval (seconds of game time).
  float collapCapTime = 30.0f;
  double timeCollap = 30.0;

  static inline float coutBannerInit = 0;
  static inline float coutBannerShow = 0;

  // Requests the bottom banner.
  void LoadBannerAd();
  void CreateBannerView();
  void DestroyBannerView();
  void ListenToAdEvents();
  // A banner view exists.
  bool IsAdAvailable() const { return static_cast<bool>(_bannerView); }
  void HideBanner();
  void SetShowCollapWhenOpenPopupLevel(bool isOpen) { m_IsOpenPopupLevel = isOpen; }
  std::string PercentBanner() const;

  const std::shared_ptr<platform::adview::BannerView>& bannerView() const { return _bannerView; }

  ~AdmobManager() override;
  void Update() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  std::shared_ptr<platform::adview::BannerView> _bannerView;
  // Added by HideBanner: a collapse also sets isCloseCollap.
  bool closedAfterHide_ = false;
};
