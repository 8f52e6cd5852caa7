/*
 * Answers ad requests from a script instead of a network, and records each call so that it can be
 * counted or read back. Banner views and native ad loaders take a copy of the script, then hand
 * their callbacks to AdViewService::Raise, which passes them to one worker with the scripted delay
 * and delivery. State is guarded by a mutex per view, ad or loader and one in the service. The
 * service may lock a view's mutex while holding its own, so a view must release its mutex before
 * it calls the service.
 */
#include "platform/adview/ad_views.h"

#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/render2d/texture.h"
#include "platform/adview/ad_view_overlay.h"
#include "platform/adview/app_open_ad.h"
#include "platform/common/service_thread.h"

namespace platform::adview {

const char* ToString(AdPosition position) {
  switch (position) {
    case AdPosition::Top: return "Top";
    case AdPosition::Bottom: return "Bottom";
    case AdPosition::Center: return "Center";
  }
  // Reached only by a value outside the enumerators.
  return "Center";
}

std::string AdError::ToString() const { return "Code: " + std::to_string(code) + ", Message: " + message; }

namespace {

// Overlays the file on base: a key that is absent keeps the value base came with, and a missing
// file returns base as it is. Parsing is asked not to throw, so broken JSON arrives as a discarded
// value, while a key of the wrong type throws from value() and lands in the catch.
Script ReadScript(const std::filesystem::path& path, Script base) {
  std::ifstream in(path);
  if (!in) return base;
  std::stringstream text;
  text << in.rdbuf();
  auto j = nlohmann::json::parse(text.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Debug::LogError("[AdViews] " + path.string() + " is not a JSON object; the default script stays");
    return base;
  }
  try {
    base.fill = j.value("fill", base.fill);
    base.failure = j.value("failure", base.failure);
    base.latency = std::chrono::milliseconds(j.value("latencyMs", static_cast<long long>(base.latency.count())));
    base.paidMicros = j.value("paidMicros", base.paidMicros);
    base.currency = j.value("currency", base.currency);
    base.nativeImages = j.value("images", base.nativeImages);
    base.registerFailures = j.value("registerFailures", base.registerFailures);
    base.appOpenShowFails = j.value("appOpenShowFails", base.appOpenShowFails);
    // Only true has an effect; false or no key leaves the delivery base already had.
    if (j.value("mainThread", false)) base.delivery = Delivery::MainThread;
  } catch (const std::exception& e) {
    engine::Debug::LogError("[AdViews] " + path.string() + ": " + e.what() + "; the default script stays");
    // base may be half overwritten by now, for example with a new fill but the old latency, so it
    // is not returned.
    return Script{};
  }
  return base;
}

std::shared_ptr<engine::Texture> Filled(int w, int h, engine::Color c) {
  auto t = std::make_shared<engine::Texture2D>(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, c);
  }
  return t;
}

}  // namespace

// ---- BannerView ----

BannerView::BannerView(int id, std::string unit, AdSize size, AdPosition position)
    : id_(id), unit_(std::move(unit)), size_(size), position_(position) {}

// Returns a copy so that callbacks run without the mutex held; a handler can then call Listen,
// Hide or Destroy on the same view without blocking on it.
BannerView::Events BannerView::Handlers() const {
  std::lock_guard lock(mutex_);
  return events_;
}

void BannerView::Listen(Events events) {
  std::lock_guard lock(mutex_);
  events_ = std::move(events);
}

void BannerView::LoadAd(const AdRequest& request) {
  AdViewService& service = AdViewService::Instance();
  int load;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    // Numbers the request so that a newer one supersedes it. After two quick loads loads_ is 2, so
    // the answer carrying 1 is dropped and only the one carrying 2 raises events.
    load = ++loads_;
  }
  service.Record({"BannerView.LoadAd", id_, unit_, request.extras});
  // Copied now, so a script set while the answer is pending does not change its outcome.
  const Script script = service.script();
  auto collapse = request.extras.find("collapsible");
  const bool collapsible =
      collapse != request.extras.end() && (collapse->second == "bottom" || collapse->second == "top");
  // The view stays alive while its answer is due; a destroyed view raises nothing.
  std::shared_ptr<BannerView> keep = shared_from_this();
  service.Raise([keep, script, collapsible, load] {
    bool raise;
    {
      std::lock_guard lock(keep->mutex_);
      // Checked when the answer is delivered, since the view may have been destroyed or loaded
      // again during the latency.
      raise = !keep->destroyed_ && keep->loads_ == load;
      if (raise && script.fill) {
        keep->loaded_ = true;
        keep->response_ = "{ResponseId: test-" + std::to_string(keep->id_) + "-" + std::to_string(load) +
                          ", MediationAdapterClassName: test-mode}";
        keep->expanded_ = collapsible;
        // Each fill owes one impression, which a later Show collects.
        keep->impressionDue_ = true;
      }
    }
    if (!raise) return;
    Events on = keep->Handlers();
    if (!script.fill) {
      if (on.loadFailed) on.loadFailed(AdError{3, script.failure});
      return;
    }
    if (on.loaded) on.loaded();
    // Raised after loaded, so a listener knows of the ad before it hears that it opened.
    if (collapsible && on.opened) on.opened();
  });
}

void BannerView::Show() {
  AdViewService& service = AdViewService::Instance();
  bool impression = false;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    visible_ = true;
    impression = loaded_ && impressionDue_;
    // Cleared under the same lock that read it, so showing, hiding and showing again raises one
    // impression and one paid event per fill.
    if (impression) impressionDue_ = false;
  }
  service.Record({"BannerView.Show", id_, unit_, {}});
  if (!impression) return;
  const Script script = service.script();
  Events on = Handlers();
  service.Raise(
      [on, script] {
        if (on.impression) on.impression();
        if (on.paid) on.paid(AdValue{script.paidMicros, script.currency});
      },
      false);
}

void BannerView::Hide() {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    visible_ = false;
  }
  AdViewService::Instance().Record({"BannerView.Hide", id_, unit_, {}});
}

// Only the first call has an effect or is recorded. Dropping the handlers also releases what they
// captured, so a handler that holds the view's own pointer does not keep it alive.
void BannerView::Destroy() {
  {
    std::lock_guard lock(mutex_);
    if (destroyed_) return;
    destroyed_ = true;
    visible_ = false;
    events_ = {};
  }
  AdViewService::Instance().Record({"BannerView.Destroy", id_, unit_, {}});
}

// Acts only on a loaded, visible view. On an expanded banner the first tap collapses it and raises
// closed; the next tap finds expanded_ false and counts as a click.
void BannerView::Tap() {
  bool collapse;
  {
    std::lock_guard lock(mutex_);
    if (destroyed_ || !loaded_ || !visible_) return;
    collapse = expanded_;
    expanded_ = false;
  }
  AdViewService& service = AdViewService::Instance();
  service.Record({collapse ? "BannerView.Collapse" : "BannerView.Click", id_, unit_, {}});
  Events on = Handlers();
  service.Raise(
      [on, collapse] {
        if (collapse) {
          if (on.closed) on.closed();
        } else if (on.clicked) {
          on.clicked();
        }
      },
      false);
}

std::string BannerView::GetResponseInfo() const {
  std::lock_guard lock(mutex_);
  return response_;
}

bool BannerView::visible() const {
  std::lock_guard lock(mutex_);
  return visible_;
}
bool BannerView::loaded() const {
  std::lock_guard lock(mutex_);
  return loaded_;
}
bool BannerView::expanded() const {
  std::lock_guard lock(mutex_);
  return expanded_;
}
bool BannerView::destroyed() const {
  std::lock_guard lock(mutex_);
  return destroyed_;
}

// ---- NativeAd ----

bool NativeAd::Register(const std::string& what, engine::GameObject* view) {
  bool taken;
  bool paidNow = false;
  std::function<void(const AdValue&)> paid;
  {
    std::lock_guard lock(mutex_);
    // With two failures scripted, the first two non-null views are refused and the third is taken.
    // A null view is refused too, but uses up none of the failures.
    taken = view != nullptr && failuresLeft_ <= 0;
    if (view && failuresLeft_ > 0) --failuresLeft_;
    if (taken) {
      registered_.push_back(what);
      if (!paidRaised_) {
        // The first accepted view marks the ad as paid, whether or not a handler is set, so
        // OnPaidEvent has to come before registration to hear of it.
        paidRaised_ = paidNow = true;
        paid = paid_;
      }
    }
  }
  AdViewService& service = AdViewService::Instance();
  service.Record({"NativeAd.Register", id_, unit_, {{"view", what}, {"object", view ? view->name() : ""}, {"taken", taken ? "true" : "false"}}});
  if (paidNow && paid) {
    const Script script = service.script();
    service.Raise([paid, script] { paid(AdValue{script.paidMicros, script.currency}); }, false);
  }
  return taken;
}

bool NativeAd::RegisterIconImageGameObject(engine::GameObject* view) { return Register("icon", view); }
bool NativeAd::RegisterImageGameObjects(const std::vector<engine::GameObject*>& views) {
  bool all = !views.empty();
  // Register stands left of && so that it still runs for the remaining images after one was
  // refused. An empty list returns false.
  for (engine::GameObject* view : views) all = Register("image", view) && all;
  return all;
}
bool NativeAd::RegisterAdChoicesLogoGameObject(engine::GameObject* view) { return Register("adChoices", view); }
bool NativeAd::RegisterHeadlineTextGameObject(engine::GameObject* view) { return Register("headline", view); }
bool NativeAd::RegisterCallToActionGameObject(engine::GameObject* view) { return Register("callToAction", view); }
bool NativeAd::RegisterAdvertiserTextGameObject(engine::GameObject* view) { return Register("advertiser", view); }

void NativeAd::OnPaidEvent(std::function<void(const AdValue&)> handler) {
  std::lock_guard lock(mutex_);
  paid_ = std::move(handler);
}

std::vector<std::string> NativeAd::registered() const {
  std::lock_guard lock(mutex_);
  return registered_;
}

// ---- AdLoader ----

struct AdLoader::Shared {
  std::mutex mutex;
  std::string unit;
  std::function<void(std::shared_ptr<NativeAd>)> loaded;
  std::function<void(const AdError&)> failed;
};

AdLoader::AdLoader(std::string unitId) : shared_(std::make_shared<Shared>()) { shared_->unit = std::move(unitId); }

void AdLoader::OnNativeAdLoaded(std::function<void(std::shared_ptr<NativeAd>)> handler) {
  std::lock_guard lock(shared_->mutex);
  shared_->loaded = std::move(handler);
}

void AdLoader::OnAdFailedToLoad(std::function<void(const AdError&)> handler) {
  std::lock_guard lock(shared_->mutex);
  shared_->failed = std::move(handler);
}

void AdLoader::LoadAd(const AdRequest& request) {
  AdViewService& service = AdViewService::Instance();
  const Script script = service.script();
  // Made even when the script gives no fill, because the recorded call needs its id; the ad is
  // then never handed out.
  auto ad = std::make_shared<NativeAd>();
  ad->id_ = service.NextId();
  ad->unit_ = shared_->unit;
  service.Record({"AdLoader.LoadAd", ad->id_, shared_->unit, request.extras});
  if (script.fill) {
    ad->icon_ = Filled(64, 64, {0.95f, 0.55f, 0.15f, 1});
    ad->choices_ = Filled(16, 16, {0.2f, 0.6f, 0.9f, 1});
    if (script.nativeImages) ad->images_.push_back(Filled(320, 180, {0.35f, 0.55f, 0.85f, 1}));
    ad->headline_ = "Test Ad: native ad " + std::to_string(ad->id_);
    ad->callToAction_ = "Install";
    ad->advertiser_ = "Test advertiser";
    ad->failuresLeft_ = script.registerFailures;
  }
  // The pending answer holds the handlers' block and not the loader, so the loader may be
  // destroyed before the answer comes.
  std::shared_ptr<Shared> shared = shared_;
  service.Raise([shared, ad, script] {
    std::function<void(std::shared_ptr<NativeAd>)> loaded;
    std::function<void(const AdError&)> failed;
    {
      std::lock_guard lock(shared->mutex);
      // Read at delivery, so a handler set after LoadAd but before the answer is still used, and
      // copied out so that it runs without the lock.
      loaded = shared->loaded;
      failed = shared->failed;
    }
    if (script.fill) {
      if (loaded) loaded(ad);
    } else if (failed) {
      failed(AdError{3, script.failure});
    }
  });
}

// ---- AdViewService ----

AdViewService& AdViewService::Instance() {
  static AdViewService service;
  return service;
}

AdViewService::AdViewService() = default;
// Destroys the worker while the mutex, script and lists its events may use still exist.
AdViewService::~AdViewService() { worker_.reset(); }

int AdViewService::NextId() {
  std::lock_guard lock(mutex_);
  return ++nextId_;
}

std::shared_ptr<BannerView> AdViewService::CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) {
  // NextId takes mutex_ itself, so the id is drawn before the lock below.
  auto view = std::make_shared<BannerView>(NextId(), unitId, size, position);
  {
    std::lock_guard lock(mutex_);
    // The list holds weak pointers, so the caller owns the view; entries that expired or were
    // destroyed are pruned whenever a new one is added.
    std::erase_if(views_, [](const std::weak_ptr<BannerView>& w) {
      auto v = w.lock();
      return !v || v->destroyed();
    });
    views_.push_back(view);
  }
  if (drawTestAds()) AdViewOverlay::Ensure();
  Record({"BannerView.Create", view->id(), unitId,
          {{"width", std::to_string(size.width)}, {"height", std::to_string(size.height)},
           {"adaptive", size.adaptive ? "true" : "false"}, {"position", ToString(position)}}});
  return view;
}

std::vector<std::shared_ptr<BannerView>> AdViewService::bannerViews() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<BannerView>> out;
  for (auto& w : views_) {
    if (auto v = w.lock(); v && !v->destroyed()) out.push_back(v);
  }
  return out;
}

// Appends the call to the list and, once a data folder is set, to its log. Both happen under one
// lock, so the file and the list keep the same order.
void AdViewService::Record(Call call) {
  std::lock_guard lock(mutex_);
  if (!folder_.empty()) {
    nlohmann::ordered_json line;
    line["call"] = call.call;
    line["id"] = call.id;
    line["unit"] = call.unit;
    nlohmann::ordered_json args = nlohmann::ordered_json::object();
    for (auto& [k, v] : call.args) args[k] = v;
    line["args"] = std::move(args);
    AppendJsonLine(folder_, "ad_views.jsonl", line);
  }
  // Comes last because it moves out the fields the log line was built from.
  calls_.push_back(std::move(call));
}

// Latency and delivery are read here, when the event is queued, so a later SetScript does not
// affect it. With afterLatency false the delay is zero, whatever the script says. The worker is
// made by the first event.
void AdViewService::Raise(std::function<void()> event, bool afterLatency) {
  std::chrono::milliseconds latency;
  bool onMain;
  {
    std::lock_guard lock(mutex_);
    latency = afterLatency ? script_.latency : std::chrono::milliseconds(0);
    onMain = script_.delivery == Delivery::MainThread;
    if (!worker_) worker_ = std::make_unique<ServiceThread>("[AdViews]");
  }
  worker_->Answer(std::move(event), latency, onMain);
}

void AdViewService::SetScript(Script script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

Script AdViewService::script() const {
  std::lock_guard lock(mutex_);
  return script_;
}

void AdViewService::UseDataFolder(std::filesystem::path folder) {
  // The file is read before the lock is taken, as script() locks mutex_ itself. Without a script
  // file the current script stays, but recording to the folder still begins.
  Script read = ReadScript(folder / "ad_views_script.json", script());
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
  script_ = read;
}

void AdViewService::SetDrawTestAds(bool on) {
  std::lock_guard lock(mutex_);
  draw_ = on;
}

bool AdViewService::drawTestAds() const {
  std::lock_guard lock(mutex_);
  return draw_;
}

std::vector<Call> AdViewService::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

int AdViewService::CountCalls(const std::string& call) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& c : calls_) n += c.call == call ? 1 : 0;
  return n;
}

void AdViewService::WaitIdle() {
  // Called without the lock: a queued event may itself call Record or Raise, which need mutex_ to
  // finish.
  WaitIdleOutside(mutex_, worker_);
}

void AdViewService::Reset() {
  // The worker is stopped before the state is cleared, and outside the lock for the same reason as
  // in WaitIdle.
  StopOutside(mutex_, worker_);
  std::lock_guard lock(mutex_);
  script_ = Script{};
  folder_.clear();
  draw_ = false;
  calls_.clear();
  // Only the weak references go; views still held by callers live on but are no longer listed, so
  // the overlay stops drawing them.
  views_.clear();
  // NextId increments before it returns, so the next id is 1 again.
  nextId_ = 0;
  ForgetShowingAppOpenAd();
}

}  // namespace platform::adview
