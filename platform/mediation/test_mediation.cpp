/*
 * Plays the ad SDK from a script: calls are recorded and answered by events. Load and Show do not
 * answer directly; they schedule actions with At on a simulated clock, and Tick, hooked to the
 * frame, advances that clock and runs what is due. The actions call Fire, which records the event
 * and hands it to the listeners, on the calling thread or on a ServiceThread. mutex_ guards the
 * shared state and is not recursive, so it is released before Fire or a handler runs.
 */
#include "platform/mediation/test_mediation.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/false_warning.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "platform/common/service_thread.h"
#include "platform/mediation/test_ad_panel.h"

namespace platform {

const char* ToString(MediationAdFormat format) {
  switch (format) {
    case MediationAdFormat::Interstitial: return "interstitial";
    case MediationAdFormat::Rewarded: return "rewarded";
    case MediationAdFormat::Banner: return "banner";
  }
  return "unknown";
}

const char* ToString(MediationEvent event) {
  switch (event) {
    case MediationEvent::Loaded: return "Loaded";
    case MediationEvent::LoadFailed: return "LoadFailed";
    case MediationEvent::Displayed: return "Displayed";
    case MediationEvent::DisplayFailed: return "DisplayFailed";
    case MediationEvent::Clicked: return "Clicked";
    case MediationEvent::Hidden: return "Hidden";
    case MediationEvent::RevenuePaid: return "RevenuePaid";
    case MediationEvent::ReceivedReward: return "ReceivedReward";
  }
  return "unknown";
}

MediationSdk& Mediation() { return TestMediation::Instance(); }

namespace {
constexpr const char* kTag = "[Mediation] ";
constexpr int kNotReadyCode = -24;
// How long a rewarded panel must stay open before the reward is given.
constexpr double kPanelRewardSeconds = 5;
}  // namespace

TestMediation& TestMediation::Instance() {
  static TestMediation* sdk = [] {
    // Never deleted, because the two engine hooks keep this pointer; the static initialiser runs
    // once, so each hook is added once.
    auto* made = new TestMediation();
    engine::Engine::AddFrameHook(engine::FramePhase::EarlyUpdate, [made] { made->Tick(engine::Time::unscaledDeltaTime()); });
    engine::Engine::AddResetHook([made] { made->Reset(); });
    return made;
  }();
  return *sdk;
}

TestMediation::TestMediation() = default;
TestMediation::~TestMediation() { worker_.reset(); }

// ---- script ----

namespace {

// A missing key leaves the caller's value in place; a value of the wrong type throws, and
// ParseScript turns that into its error text.
template <class T>
void Read(const nlohmann::json& j, const char* key, T& out) {
  if (auto it = j.find(key); it != j.end()) out = it->get<T>();
}

TestMediation::LoadOutcome ReadLoad(const nlohmann::json& j, TestMediation::LoadOutcome out) {
  if (!j.is_object()) throw std::invalid_argument("a load outcome must be an object");
  Read(j, "fill", out.fill);
  Read(j, "latency", out.latency);
  Read(j, "errorCode", out.errorCode);
  Read(j, "message", out.message);
  Read(j, "network", out.network);
  Read(j, "revenue", out.revenue);
  if (out.latency < 0) throw std::invalid_argument("latency below 0");
  return out;
}

TestMediation::Viewer ReadViewer(const nlohmann::json& j, TestMediation::Viewer out) {
  if (!j.is_object()) throw std::invalid_argument("a viewer must be an object");
  Read(j, "displayFails", out.displayFails);
  Read(j, "displayErrorCode", out.displayErrorCode);
  Read(j, "displayMessage", out.displayMessage);
  Read(j, "closeAfter", out.closeAfter);
  Read(j, "watchToReward", out.watchToReward);
  Read(j, "rewardAfter", out.rewardAfter);
  Read(j, "clickAfter", out.clickAfter);
  // clickAfter may be negative: Show takes that as no click.
  if (out.closeAfter < 0 || out.rewardAfter < 0) throw std::invalid_argument("viewer times below 0");
  return out;
}

}  // namespace

std::optional<TestMediation::Script> TestMediation::ParseScript(const std::string& text, std::string& error) {
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  try {
    Script s;
    if (auto it = j.find("init"); it != j.end()) {
      if (!it->is_object()) throw std::invalid_argument("init must be an object");
      Read(*it, "delay", s.init.delay);
      Read(*it, "fails", s.init.fails);
      Read(*it, "failure", s.init.failure);
    }
    if (auto it = j.find("thread"); it != j.end()) {
      const std::string thread = it->get<std::string>();
      if (thread == "main") s.delivery = Delivery::MainThread;
      else if (thread == "background") s.delivery = Delivery::Background;
      else throw std::invalid_argument("thread must be \"main\" or \"background\"");
    }
    // Read before loads, whose entries start from it: with a load of latency 2 and an entry
    // holding only fill false, that entry fails after 2 seconds. viewer and viewers are tied in
    // the same way.
    if (auto it = j.find("load"); it != j.end()) s.load = ReadLoad(*it, s.load);
    if (auto it = j.find("loads"); it != j.end()) {
      if (!it->is_object()) throw std::invalid_argument("loads must map ad units to lists");
      for (auto unit = it->begin(); unit != it->end(); ++unit) {
        if (!unit->is_array()) throw std::invalid_argument("loads of " + unit.key() + " must be a list");
        for (const auto& outcome : *unit) s.loads[unit.key()].push_back(ReadLoad(outcome, s.load));
      }
    }
    if (auto it = j.find("viewer"); it != j.end()) s.viewer = ReadViewer(*it, s.viewer);
    if (auto it = j.find("viewers"); it != j.end()) {
      if (!it->is_array()) throw std::invalid_argument("viewers must be a list");
      for (const auto& viewer : *it) s.viewers.push_back(ReadViewer(viewer, s.viewer));
    }
    return s;
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

void TestMediation::SetScript(Script script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

void TestMediation::UseDataFolder(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / "mediation_script.json";
  std::optional<Script> script;
  // A missing or unusable file leaves the script in force unchanged; the folder is adopted in any
  // case.
  if (std::ifstream in{path}) {
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    script = ParseScript(text.str(), error);
    if (!script) engine::Debug::LogError(std::string(kTag) + path.string() + " is unusable (" + error + "); using the defaults");
  }
  std::lock_guard lock(mutex_);
  folder_ = folder;
  if (script) script_ = std::move(*script);
}

void TestMediation::UsePanel(bool on) {
  std::lock_guard lock(mutex_);
  panel_ = on;
}

// ---- records and delivery ----

void TestMediation::Record(nlohmann::ordered_json line) {
  nlohmann::ordered_json stamped;
  // Callers hold mutex_, since the clock, the folder and the list are used here. The stamp comes
  // first in the line; 1.23456 becomes 1.235.
  stamped["time"] = std::round(now_ * 1000) / 1000;  // milliseconds are plenty for a reader
  for (auto& [key, value] : line.items()) stamped[key] = value;
  AppendJsonLine(folder_, "mediation.jsonl", stamped);
  records_.push_back(std::move(stamped));
}

std::vector<nlohmann::ordered_json> TestMediation::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

size_t TestMediation::Count(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return static_cast<size_t>(std::count_if(records_.begin(), records_.end(), [&](const nlohmann::ordered_json& r) {
    return r.value("call", "") == name || r.value("event", "") == name;
  }));
}

double TestMediation::now() const {
  std::lock_guard lock(mutex_);
  return now_;
}

// Callers hold mutex_. The rising order number settles ties, so actions due at the same time run
// as they were scheduled.
void TestMediation::At(double at, std::function<void()> action) { due_.push_back({at, ++order_, std::move(action)}); }

void TestMediation::Tick(double seconds) {
  {
    std::lock_guard lock(mutex_);
    // The clock jumps straight to the new time. With Tick(10) from 0, an action due at 2 runs at
    // 10, and a load of latency 1 started from it is due at 11, in a later Tick.
    now_ += std::max(0.0, seconds);
    // Setting the flag first gives the reward once per panel. It goes through the queue because
    // Fire needs mutex_, which is held here; a panel closed before rewardAt gets none.
    if (panelAd_ && panelAd_->format == MediationAdFormat::Rewarded && !panelAd_->rewarded && now_ >= panelAd_->rewardAt) {
      panelAd_->rewarded = true;
      MediationEventArgs shown = panelAd_->shown;
      At(now_, [this, shown] { Fire(MediationAdFormat::Rewarded, MediationEvent::ReceivedReward, shown); });
    }
  }
  for (;;) {
    std::function<void()> action;
    {
      // The lock is dropped before the action runs, as actions take it themselves. The list is
      // searched afresh each turn, so something an action schedules for the current time still
      // runs in this Tick.
      std::lock_guard lock(mutex_);
      auto next = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) {
        return a.at < b.at || (a.at == b.at && a.order < b.order);
      });
      if (next == due_.end() || next->at > now_) break;
      action = std::move(next->action);
      due_.erase(next);
    }
    action();
  }
}

// Must be called without mutex_ held. The event is recorded before a handler sees it.
void TestMediation::Fire(MediationAdFormat format, MediationEvent event, MediationEventArgs args) {
  std::vector<Handler> handlers;
  bool background;
  {
    std::lock_guard lock(mutex_);
    nlohmann::ordered_json line{{"event", ToString(event)}, {"format", ToString(format)}, {"adUnit", args.adUnitId}};
    if (!args.info.networkName.empty()) line["network"] = args.info.networkName;
    if (!args.info.placement.empty()) line["placement"] = args.info.placement;
    if (event == MediationEvent::RevenuePaid) line["revenue"] = args.info.revenue;
    if (event == MediationEvent::LoadFailed || event == MediationEvent::DisplayFailed) {
      line["errorCode"] = args.error.code;
      line["message"] = args.error.message;
    }
    if (event == MediationEvent::ReceivedReward) line["reward"] = args.reward.amount;
    Record(std::move(line));
    // Copied, so a handler may add listeners or call the SDK again; one added now hears only later
    // events.
    if (auto it = listeners_.find({format, event}); it != listeners_.end()) handlers = it->second;
    background = script_.delivery == Delivery::Background;
    if (background && !worker_) worker_ = std::make_unique<ServiceThread>(kTag);
  }
  auto deliver = [handlers = std::move(handlers), args = std::move(args)] {
    for (const Handler& handler : handlers) {
      // Caught per handler, so one that throws a standard exception does not stop the rest.
      try {
        handler(args);
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(kTag) + "an event handler failed: " + e.what());
      }
    }
  };
  if (background) worker_->Answer(std::move(deliver));
  else deliver();
}

void TestMediation::WaitIdle() {
  // Covers only events already handed to the worker; scheduled actions need Tick. Returns at once
  // when there is no worker.
  WaitIdleOutside(mutex_, worker_);
}

// GCC 12 at -O3 takes the strings of the fresh script's default viewer for uninitialized when the
// temporary is destroyed after the move (a false report of its inlined string code).
ONELINE_GCC_FALSE_WARNING_BEGIN("-Wmaybe-uninitialized")
void TestMediation::Reset() {
  // Done before taking mutex_, since handlers still queued run to their end here and may need it;
  // they see the old state.
  StopOutside(mutex_, worker_);
  std::lock_guard lock(mutex_);
  script_ = Script{};
  folder_.clear();
  panel_ = false;
  now_ = 0;
  order_ = 0;
  due_.clear();
  units_.clear();
  initializing_ = initialized_ = showing_ = false;
  initListeners_.clear();
  listeners_.clear();
  records_.clear();
  panelAd_.reset();
}
ONELINE_GCC_FALSE_WARNING_END

// ---- start-up ----

void TestMediation::SetSdkKey(const std::string& sdkKey) {
  std::lock_guard lock(mutex_);
  // The key itself is not written down.
  Record({{"call", "SetSdkKey"}, {"set", !sdkKey.empty()}});
}

void TestMediation::InitializeSdk() {
  std::lock_guard lock(mutex_);
  Record({{"call", "InitializeSdk"}});
  // Comes after the record, so a failed start leaves a trace, and before the repeat check, so each
  // call throws while the script says so.
  if (script_.init.fails) throw std::runtime_error(script_.init.failure);
  if (initializing_ || initialized_) return;
  initializing_ = true;
  At(now_ + script_.init.delay, [this] {
    std::vector<std::function<void()>> listeners;
    bool background;
    {
      std::lock_guard inner(mutex_);
      initializing_ = false;
      initialized_ = true;
      Record({{"event", "SdkInitialized"}});
      // Read when the delay is over, so a listener added after InitializeSdk but before that
      // moment is still called.
      listeners = initListeners_;
      background = script_.delivery == Delivery::Background;
      if (background && !worker_) worker_ = std::make_unique<ServiceThread>(kTag);
    }
    auto deliver = [listeners = std::move(listeners)] {
      for (const auto& listener : listeners) listener();
    };
    if (background) worker_->Answer(std::move(deliver));
    else deliver();
  });
}

void TestMediation::AddSdkInitializedListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  // Only stored: one added after the start has completed is not called.
  initListeners_.push_back(std::move(listener));
}

bool TestMediation::IsSdkInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

void TestMediation::AddListener(MediationAdFormat format, MediationEvent event, Handler handler) {
  std::lock_guard lock(mutex_);
  listeners_[{format, event}].push_back(std::move(handler));
}

// ---- full-screen units ----

bool TestMediation::IsReady(MediationAdFormat format, const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  // Units are keyed by id alone, and an unknown id gets an empty entry that reads as not ready.
  const bool ready = units_[adUnitId].ready.has_value();
  Record({{"call", format == MediationAdFormat::Interstitial ? "IsInterstitialReady" : "IsRewardedAdReady"},
          {"adUnit", adUnitId},
          {"ready", ready}});
  return ready;
}

void TestMediation::Load(MediationAdFormat format, const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  Record({{"call", format == MediationAdFormat::Interstitial ? "LoadInterstitial" : "LoadRewardedAd"}, {"adUnit", adUnitId}});
  Unit& unit = units_[adUnitId];
  // A repeated call is recorded but brings no event and uses up no scripted outcome.
  if (unit.loading || unit.ready) return;  // one ad per unit at a time
  unit.loading = true;
  LoadOutcome outcome = script_.load;
  // Scripted outcomes are used front first, one per accepted load. With a fail and a fill listed
  // for a unit, its third load falls back to script_.load.
  if (auto it = script_.loads.find(adUnitId); it != script_.loads.end() && !it->second.empty()) {
    outcome = it->second.front();
    it->second.pop_front();
  }
  At(now_ + outcome.latency, [this, format, adUnitId, outcome] {
    MediationEventArgs args;
    args.adUnitId = adUnitId;
    {
      // State changes before the event goes out: a Loaded handler can show the ad and a LoadFailed
      // handler can load again at once.
      std::lock_guard inner(mutex_);
      Unit& u = units_[adUnitId];
      u.loading = false;
      if (outcome.fill) u.ready = Ad{outcome, adUnitId};
    }
    if (outcome.fill) {
      args.info = {adUnitId, outcome.network, "", ToString(format), outcome.revenue};
      Fire(format, MediationEvent::Loaded, std::move(args));
    } else {
      args.error = {outcome.errorCode, outcome.message};
      Fire(format, MediationEvent::LoadFailed, std::move(args));
    }
  });
}

void TestMediation::Show(MediationAdFormat format, const std::string& adUnitId, const std::string& placement) {
  std::unique_lock lock(mutex_);
  Record({{"call", format == MediationAdFormat::Interstitial ? "ShowInterstitial" : "ShowRewardedAd"},
          {"adUnit", adUnitId},
          {"placement", placement}});
  Unit& unit = units_[adUnitId];
  MediationEventArgs args;
  args.adUnitId = adUnitId;
  args.info = {adUnitId, "", placement, ToString(format), 0};
  // A refused show leaves a loaded ad in place and takes no viewer from the list.
  if (!unit.ready || showing_) {
    args.error = {kNotReadyCode, showing_ ? "another ad is showing" : "the ad is not ready"};
    // Queued, because mutex_ is held and Fire would lock it again; the failure arrives from Tick,
    // after Show has returned.
    At(now_, [this, format, args] { Fire(format, MediationEvent::DisplayFailed, args); });
    return;
  }
  // Copied, then used up: from here the unit needs a new Load, even when the scripted viewer makes
  // the display fail.
  const Ad ad = *unit.ready;
  unit.ready.reset();
  args.info.networkName = ad.outcome.network;
  args.info.revenue = ad.outcome.revenue;
  if (panel_) {
    // Set now and not when the panel opens, so a second Show before the next Tick is refused. The
    // person at the panel replaces the scripted viewer, whose list is left alone.
    showing_ = true;
    At(now_, [this, format, args] {
      OpenPanel(format, args);
      Fire(format, MediationEvent::Displayed, args);
      Fire(format, MediationEvent::RevenuePaid, args);
    });
    return;
  }
  Viewer viewer = script_.viewer;
  if (!script_.viewers.empty()) {
    viewer = script_.viewers.front();
    script_.viewers.pop_front();
  }
  if (viewer.displayFails) {
    args.error = {viewer.displayErrorCode, viewer.displayMessage};
    At(now_, [this, format, args] { Fire(format, MediationEvent::DisplayFailed, args); });
    return;
  }
  showing_ = true;
  // The times below count from here. Displayed is scheduled first and Hidden last, so ties keep
  // that order: with closeAfter 0 both are due at once and Displayed still comes first.
  const double start = now_;
  At(start, [this, format, args] {
    Fire(format, MediationEvent::Displayed, args);
    Fire(format, MediationEvent::RevenuePaid, args);
  });
  // A click at the closing time counts and runs before Hidden; with closeAfter 3 and clickAfter 5
  // there is none.
  if (viewer.clickAfter >= 0 && viewer.clickAfter <= viewer.closeAfter) {
    At(start + viewer.clickAfter, [this, format, args] { Fire(format, MediationEvent::Clicked, args); });
  }
  // The ad must stay open long enough: closeAfter 4 with rewardAfter 5 gives Hidden and no reward.
  if (format == MediationAdFormat::Rewarded && viewer.watchToReward && viewer.rewardAfter <= viewer.closeAfter) {
    MediationEventArgs reward = args;
    reward.reward = {"coin", 1};
    At(start + viewer.rewardAfter, [this, reward] { Fire(MediationAdFormat::Rewarded, MediationEvent::ReceivedReward, reward); });
  }
  At(start + viewer.closeAfter, [this, format, args] {
    {
      // Cleared before Hidden is sent, so its handler can show the next ad.
      std::lock_guard inner(mutex_);
      showing_ = false;
    }
    Fire(format, MediationEvent::Hidden, args);
  });
}

bool TestMediation::IsInterstitialReady(const std::string& adUnitId) { return IsReady(MediationAdFormat::Interstitial, adUnitId); }
void TestMediation::LoadInterstitial(const std::string& adUnitId) { Load(MediationAdFormat::Interstitial, adUnitId); }
void TestMediation::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
  Show(MediationAdFormat::Interstitial, adUnitId, placement);
}
bool TestMediation::IsRewardedAdReady(const std::string& adUnitId) { return IsReady(MediationAdFormat::Rewarded, adUnitId); }
void TestMediation::LoadRewardedAd(const std::string& adUnitId) { Load(MediationAdFormat::Rewarded, adUnitId); }
void TestMediation::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
  Show(MediationAdFormat::Rewarded, adUnitId, placement);
}

// ---- banner ----

void TestMediation::CreateBanner(const std::string& adUnitId, BannerPosition) {
  // The banner calls only leave a record: they schedule nothing and fire no event.
  std::lock_guard lock(mutex_);
  Record({{"call", "CreateBanner"}, {"adUnit", adUnitId}, {"position", "bottom_center"}});
}

void TestMediation::SetBannerBackgroundColor(const std::string& adUnitId, const std::string& color) {
  std::lock_guard lock(mutex_);
  Record({{"call", "SetBannerBackgroundColor"}, {"adUnit", adUnitId}, {"color", color}});
}

void TestMediation::ShowBanner(const std::string& adUnitId) {
  std::lock_guard lock(mutex_);
  Record({{"call", "ShowBanner"}, {"adUnit", adUnitId}});
}

// ---- the desktop panel ----

void TestMediation::OpenPanel(MediationAdFormat format, const MediationEventArgs& shown) {
  // Built before locking: for a rewarded ad the builder updates the countdown, which reads
  // panelRewardLeft and so takes mutex_.
  engine::GameObject* root = BuildTestAdPanel(format == MediationAdFormat::Rewarded, shown.info.placement);
  std::lock_guard lock(mutex_);
  // Opened at 12.0, the reward is due at 17.0. The root is kept by id, so ClosePanel can look up
  // whether it still exists.
  panelAd_ = PanelAd{format, shown, now_ + kPanelRewardSeconds, false, root ? root->id() : engine::ObjectId{}};
}

void TestMediation::ClosePanel() {
  std::optional<PanelAd> ad;
  {
    std::lock_guard lock(mutex_);
    // A second close ends here, so a panel sends one Hidden.
    if (!panelAd_) return;
    ad = std::move(panelAd_);
    // A moved-from optional still holds a value, so it has to be emptied by hand.
    panelAd_.reset();
    showing_ = false;
    Record({{"call", "PanelClose"}, {"adUnit", ad->shown.adUnitId}});
  }
  if (engine::Object* root = engine::Object::Find(ad->root)) engine::Object::Destroy(root);
  Fire(ad->format, MediationEvent::Hidden, ad->shown);
}

void TestMediation::PanelClick() {
  std::optional<PanelAd> ad;
  {
    std::lock_guard lock(mutex_);
    if (!panelAd_) return;
    // A copy, as the panel stays open; each further click sends another Clicked.
    ad = panelAd_;
  }
  Fire(ad->format, MediationEvent::Clicked, ad->shown);
}

void TestMediation::PanelClose() { ClosePanel(); }

bool TestMediation::panelShowing() const {
  std::lock_guard lock(mutex_);
  return panelAd_.has_value();
}

double TestMediation::panelRewardLeft() const {
  std::lock_guard lock(mutex_);
  // No panel and a reward already given both read as 0.
  if (!panelAd_ || panelAd_->rewarded) return 0;
  return std::max(0.0, panelAd_->rewardAt - now_);
}

}  // namespace platform
