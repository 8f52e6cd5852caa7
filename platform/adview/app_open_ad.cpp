/*
 * Simulates a full-screen ad's life from load through show to close, raising its events through
 * AdViewService. When the script fills, Load hands out an ad; Show spends it for good and puts it
 * in the process-wide g_showing slot, and Close empties that slot. Each ad's mutex_ guards its
 * handlers and flags, while g_showingMutex guards the slot; the two are never held together.
 */
#include "platform/adview/app_open_ad.h"

#include "platform/adview/ad_view_overlay.h"

namespace platform::adview {
namespace {

std::mutex g_showingMutex;
// Weak, so the slot does not keep an ad alive: Showing gives null once the ad's owners let go.
std::weak_ptr<AppOpenAd> g_showing;

}  // namespace

void ForgetShowingAppOpenAd() {
  std::lock_guard lock(g_showingMutex);
  g_showing.reset();
}

AppOpenAd::AppOpenAd(int id, std::string unit) : id_(id), unit_(std::move(unit)) {}

void AppOpenAd::Load(const std::string& unitId, const AdRequest& request,
                     std::function<void(std::shared_ptr<AppOpenAd>, const AdError&)> done) {
  AdViewService& service = AdViewService::Instance();
  // Copied now, so a later SetScript does not change this load's answer.
  const Script script = service.script();
  auto ad = std::make_shared<AppOpenAd>(service.NextId(), unitId);
  service.Record({"AppOpenAd.Load", ad->id(), unitId, request.extras});
  service.Raise([ad, script, done = std::move(done)] {
    if (!done) return;
    if (script.fill) done(ad, AdError{0, ""});
    else done(nullptr, AdError{3, script.failure});
  });
}

std::shared_ptr<AppOpenAd> AppOpenAd::Showing() {
  std::lock_guard lock(g_showingMutex);
  return g_showing.lock();
}

AppOpenAd::Events AppOpenAd::Handlers() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void AppOpenAd::Listen(Events events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

bool AppOpenAd::showing() const {
  std::lock_guard lock(mutex_);
  return showing_;
}

void AppOpenAd::Show() {
  AdViewService& service = AdViewService::Instance();
  const Script script = service.script();
  bool again;
  {
    // Test and set share one lock, so only one call gets past. shown_ is set even when the script
    // makes the show fail, so a retry gets code 1, not 0.
    std::lock_guard lock(mutex_);
    again = shown_;
    shown_ = true;
    if (!again && !script.appOpenShowFails) showing_ = true;
  }
  service.Record({"AppOpenAd.Show", id_, unit_, {}});
  Events on = Handlers();
  if (again || script.appOpenShowFails) {
    const AdError error{again ? 1 : 0, again ? "The ad has already been shown." : "Test ad failed to show."};
    service.Raise([on, error] { if (on.failed) on.failed(error); }, false);
    return;
  }
  {
    std::lock_guard lock(g_showingMutex);
    g_showing = shared_from_this();
  }
  const bool drawn = service.drawTestAds();
  if (drawn) AdViewOverlay::Ensure();
  service.Raise(
      [on, script] {
        if (on.opened) on.opened();
        if (on.impression) on.impression();
        if (on.paid) on.paid(AdValue{script.paidMicros, script.currency});
      },
      false);
  // Comes after the opened events are raised, so closed is raised last.
  if (!drawn && script.appOpenClosesAtOnce) Close();
}

void AppOpenAd::Click() {
  if (!showing()) return;
  AdViewService::Instance().Record({"AppOpenAd.Click", id_, unit_, {}});
  Events on = Handlers();
  AdViewService::Instance().Raise([on] { if (on.clicked) on.clicked(); }, false);
}

void AppOpenAd::Close() {
  {
    std::lock_guard lock(mutex_);
    // A second Close, or one before Show, records and raises nothing.
    if (!showing_) return;
    showing_ = false;
  }
  {
    std::lock_guard lock(g_showingMutex);
    // Another ad shown since may hold the slot, and it must stay there.
    if (g_showing.lock().get() == this) g_showing.reset();
  }
  AdViewService::Instance().Record({"AppOpenAd.Close", id_, unit_, {}});
  Events on = Handlers();
  AdViewService::Instance().Raise([on] { if (on.closed) on.closed(); }, false);
}

}  // namespace platform::adview
