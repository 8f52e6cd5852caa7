#pragma once
// Stand-in for the ad network SDK's own ad views: banner views (a size, a position, loads with
// extras, show, hide, destroy and their events) and a native-ad loader whose ads carry an icon,
// images, texts and view registration. Like the real SDK, events may arrive on a thread of its
// own; where they arrive is scripted. Full-screen formats of the same network (app-open ads) join
// the same service: they share its script, its event delivery and its record.
//
// In tests it is scripted (SetScript: fill, failure text, latency, paid value, the thread events
// arrive on, images, failing view registrations) and keeps every call (calls()). In a normal run
// (UseDataFolder) the script comes from "ad_views_script.json" in the data folder when present and
// every call is appended as a JSON line to "ad_views.jsonl"; with SetDrawTestAds the banners are
// drawn as labelled test ads (see ad_view_overlay.h).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

namespace platform {
class ServiceThread;
}

namespace platform::adview {

enum class AdPosition { Top = 0, Bottom = 1, Center = 2 };
const char* ToString(AdPosition position);

// Sizes in density-independent units; an anchored adaptive banner is as wide as asked and as tall
// as the network makes it for that width.
struct AdSize {
  int width = 0;
  int height = 0;
  bool adaptive = false;
  static constexpr int kFullWidth = -1;
  static AdSize MediumRectangle() { return {300, 250, false}; }
  static AdSize AnchoredAdaptive(int width) { return {width, 0, true}; }
};

struct AdRequest {
  std::map<std::string, std::string> extras;
};

struct AdError {
  int code = 3;
  std::string message;
  std::string ToString() const;
};

// One paid impression: the amount in micros of the currency.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode;
};

// Where the ad views raise their events.
enum class Delivery {
  ServiceThread,  // the service's own thread, after the scripted latency
  MainThread,     // handed to the engine's main-thread queue
};

struct Script {
  bool fill = true;
  std::string failure = "No fill.";
  std::chrono::milliseconds latency{0};
  std::int64_t paidMicros = 1250;
  std::string currency = "USD";
  Delivery delivery = Delivery::ServiceThread;
  bool nativeImages = true;
  int registerFailures = 0;  // the first view registrations of each native ad that answer false
  // App-open ads: a shown ad that fails to open, and whether the viewer closes an ad at once when it
  // is not drawn (a drawn test ad waits for its close button).
  bool appOpenShowFails = false;
  bool appOpenClosesAtOnce = true;
};

// What the service was asked: the call, the view or ad it concerned and its arguments.
struct Call {
  std::string call;
  int id = 0;
  std::string unit;
  std::map<std::string, std::string> args;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(const AdError&)> loadFailed;
    std::function<void(const AdValue&)> paid;
    std::function<void()> impression;
    std::function<void()> clicked;
    std::function<void()> opened;  // a collapsible banner expanded
    std::function<void()> closed;  // it collapsed again
  };

  // Replaces the event handlers (main thread).
  void Listen(Events events);
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();
  // The last load's response, as text.
  std::string GetResponseInfo() const;

  int id() const { return id_; }
  const std::string& unitId() const { return unit_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool visible() const;
  bool loaded() const;
  bool expanded() const;
  bool destroyed() const;
  // A player's tap on the test banner: collapses it when expanded, else counts as a click.
  void Tap();

  BannerView(int id, std::string unit, AdSize size, AdPosition position);

 private:
  friend class AdViewService;
  Events Handlers() const;
  mutable std::mutex mutex_;
  int id_;
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  Events events_;
  bool visible_ = true;
  bool loaded_ = false;
  bool expanded_ = false;
  bool destroyed_ = false;
  bool impressionDue_ = false;
  int loads_ = 0;
  std::string response_;
};

class NativeAd {
 public:
  std::shared_ptr<engine::Texture> GetIconTexture() const { return icon_; }
  std::shared_ptr<engine::Texture> GetAdChoicesLogoTexture() const { return choices_; }
  std::vector<std::shared_ptr<engine::Texture>> GetImageTextures() const { return images_; }
  std::string GetHeadlineText() const { return headline_; }
  std::string GetCallToActionText() const { return callToAction_; }
  std::string GetAdvertiserText() const { return advertiser_; }

  // View registration (main thread); each answers whether the view was taken.
  bool RegisterIconImageGameObject(engine::GameObject* view);
  bool RegisterImageGameObjects(const std::vector<engine::GameObject*>& views);
  bool RegisterAdChoicesLogoGameObject(engine::GameObject* view);
  bool RegisterHeadlineTextGameObject(engine::GameObject* view);
  bool RegisterCallToActionGameObject(engine::GameObject* view);
  bool RegisterAdvertiserTextGameObject(engine::GameObject* view);
  // The paid handler; the ad is paid once, at its first registered view.
  void OnPaidEvent(std::function<void(const AdValue&)> handler);

  int id() const { return id_; }
  const std::string& unitId() const { return unit_; }
  // Names of the views registered so far ("icon", "image", "adChoices", "headline", ...).
  std::vector<std::string> registered() const;

 private:
  friend class AdLoader;
  bool Register(const std::string& what, engine::GameObject* view);
  mutable std::mutex mutex_;
  int id_ = 0;
  std::string unit_;
  std::shared_ptr<engine::Texture> icon_, choices_;
  std::vector<std::shared_ptr<engine::Texture>> images_;
  std::string headline_, callToAction_, advertiser_;
  std::function<void(const AdValue&)> paid_;
  std::vector<std::string> registered_;
  int failuresLeft_ = 0;
  bool paidRaised_ = false;
};

// A native-ad loader for one unit; every load answers once, loaded or failed.
class AdLoader {
 public:
  explicit AdLoader(std::string unitId);
  void OnNativeAdLoaded(std::function<void(std::shared_ptr<NativeAd>)> handler);
  void OnAdFailedToLoad(std::function<void(const AdError&)> handler);
  void LoadAd(const AdRequest& request);

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
};

class AdViewService {
 public:
  static AdViewService& Instance();

  // Main thread: a banner view of a unit, size and position.
  std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position);
  // Banner views not destroyed, oldest first.
  std::vector<std::shared_ptr<BannerView>> bannerViews() const;

  // Test and desktop side.
  void SetScript(Script script);
  Script script() const;
  void UseDataFolder(std::filesystem::path folder);
  // Draws the banners as labelled test ads over the game (desktop runs).
  void SetDrawTestAds(bool on);
  bool drawTestAds() const;
  std::vector<Call> calls() const;
  // Calls named `call` so far.
  int CountCalls(const std::string& call) const;
  // Waits until every event already due has been raised (tests).
  void WaitIdle();
  // Joins the service thread and forgets everything.
  void Reset();

  ~AdViewService();

  // Inside the stand-in: records a call, raises an event on the scripted thread.
  void Record(Call call);
  void Raise(std::function<void()> event, bool afterLatency = true);
  int NextId();

 private:
  AdViewService();
  mutable std::mutex mutex_;
  Script script_;
  std::filesystem::path folder_;
  bool draw_ = false;
  std::vector<Call> calls_;
  std::vector<std::weak_ptr<BannerView>> views_;
  int nextId_ = 0;
  std::unique_ptr<ServiceThread> worker_;
};

}  // namespace platform::adview
