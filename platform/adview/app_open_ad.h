#pragma once
// The ad network's app-open ads in the ad-view stand-in: a load for a unit answers once with an ad
// or an error; a loaded ad shows full screen once and raises opened, impression, paid, clicked and
// closed (or failed) on the service's scripted thread. Shown ads are drawn as a labelled full-screen
// test ad with a close button when the service draws test ads; otherwise the viewer closes the ad at
// once (Script::appOpenClosesAtOnce) or when a test says so.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "platform/adview/ad_views.h"

namespace platform::adview {

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
 public:
  struct Events {
    std::function<void(const AdValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failed;
  };

  // Answers `done` once: with the ad, or with null and the error.
  static void Load(const std::string& unitId, const AdRequest& request,
                   std::function<void(std::shared_ptr<AppOpenAd>, const AdError&)> done);
  // The ad on screen, or null.
  static std::shared_ptr<AppOpenAd> Showing();

  void Listen(Events events);
  void Show();
  // The viewer's actions on the ad on screen.
  void Click();
  void Close();

  int id() const { return id_; }
  const std::string& unitId() const { return unit_; }
  bool showing() const;

  AppOpenAd(int id, std::string unit);

 private:
  Events Handlers() const;
  mutable std::mutex mutex_;
  int id_;
  std::string unit_;
  Events events_;
  bool shown_ = false;
  bool showing_ = false;
};

// Forgets the ad on screen (the service's reset).
void ForgetShowingAppOpenAd();

}  // namespace platform::adview
