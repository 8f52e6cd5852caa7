/*
 * Brings up the analytics service, turns its remote values into game settings and sends the game's
 * events. Init stores the callback and starts the dependency check; from there control runs
 * through OnDependencies, Fetch, FetchComplete and ApplyRemoteValues, with each answer of the
 * service posted to the main thread. A failed check and a failed fetch also end in CallReady, so
 * start-up does not hang on the network. DataManager's isSetupRemoteConfig, shared with the rest
 * of the game, decides whether a fetch is still needed.
 */
#include "game/monetization/firebase_manager.h"

#include <charconv>
#include <chrono>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "game/core/data_manager.h"
#include "game/core/number_text.h"
#include "platform/analytics/analytics_service.h"

ENGINE_COMPONENT(FirebaseManager);

namespace {
constexpr float kNativeBottomOffset = 820.0f;

platform::AnalyticsService& Service() { return platform::AnalyticsService::Instance(); }

// The text as a 32-bit decimal integer (surrounding blanks and a leading sign allowed).
std::optional<int> ParseInt(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return std::nullopt;
  size_t end = text.find_last_not_of(" \t\r\n") + 1;
  // std::from_chars accepts a minus sign but no plus, so a plus is skipped by hand.
  if (text[begin] == '+') ++begin;
  int value = 0;
  auto [ptr, ec] = std::from_chars(text.data() + begin, text.data() + end, value);
  // The whole trimmed text must be used up: " 12 " gives 12, while "12x" stops early and gives
  // nothing. A number beyond the int range, such as 3000000000, is reported through ec.
  if (ec != std::errc() || ptr != text.data() + end) return std::nullopt;
  return value;
}

// A switch: on exactly when the value is 1; an empty or malformed value changes nothing.
void ReadSwitch(const char* key, bool& field) {
  // "0" and "2" both switch the field off, while "true" does not parse and leaves the present
  // setting alone.
  if (std::optional<int> value = ParseInt(Service().GetValue(key))) field = *value == 1;
}
}  // namespace

void FirebaseManager::Awake() {
  // A later manager removes its own game object and leaves the first one registered, so Instance()
  // does not change when a scene with another copy is loaded.
  if (FirebaseManager* existing = instance_.get(); existing && existing != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void FirebaseManager::OnDestroy() {
  // A duplicate destroyed by Awake comes through here too and must not clear the handle of the
  // manager that stays.
  if (instance_.get() == this) instance_.reset();
}

void FirebaseManager::Init(std::function<void()> complete) {
  // Stored before the branch below, because CallReady may consume it while Init is still running.
  OnDataLoaded = std::move(complete);
  // With the configuration already set up the callback runs at once, before the dependency check
  // has answered. The check still follows, since it is what sets firebaseIsReady.
  if (DataManager::Instance()->isSetupRemoteConfig) {
    CallReady();
  } else {
    Service().SetDefaults({{"type_map", 1}, {"time_show_ad", 10}});
  }
  // The answer may arrive after this component is destroyed. The handle then yields null and the
  // answer is dropped, where a captured this would dangle.
  engine::Handle<FirebaseManager> self(this);
  Service().CheckAndFixDependencies([self](platform::DependencyStatus status) {
    engine::MainThread::Post([self, status] {
      if (FirebaseManager* live = self.get()) live->OnDependencies(static_cast<int>(status), platform::ToString(status));
    });
  });
}

void FirebaseManager::OnDependencies(int status, const std::string& statusName) {
  if (status != static_cast<int>(platform::DependencyStatus::Available)) {
    engine::Debug::LogError("Could not resolve all Firebase dependencies: " + statusName);
    // Lets the game go on without the service. If Init has already run the callback, it is empty
    // by now and this does nothing.
    CallReady();
    return;
  }
  firebaseIsReady = true;
  if (!DataManager::Instance()->isSetupRemoteConfig) Fetch();
}

void FirebaseManager::Fetch() {
  engine::Handle<FirebaseManager> self(this);
  Service().Fetch(std::chrono::seconds(0), [self] {
    // The callback carries no result; FetchComplete asks the service for the status once it is on
    // the main thread.
    engine::MainThread::Post([self] {
      if (FirebaseManager* live = self.get()) live->FetchComplete();
    });
  });
}

void FirebaseManager::FetchComplete() {
  if (Service().lastFetchStatus() != platform::LastFetchStatus::Success) {
    // A failed fetch still applies whatever values the service holds and releases the caller.
    // isSetupRemoteConfig stays false, so a later Init fetches again.
    ApplyRemoteValues();
    return;
  }
  DataManager::Instance()->isSetupRemoteConfig = true;
  // The values are read once the activation has finished, not while it runs.
  engine::Handle<FirebaseManager> self(this);
  // The activation's result is not looked at: the values are applied and start-up continues either
  // way.
  Service().Activate([self](bool) {
    engine::MainThread::Post([self] {
      if (FirebaseManager* live = self.get()) live->ApplyRemoteValues();
    });
  });
}

void FirebaseManager::ApplyRemoteValues() {
  DataManager* data = DataManager::Instance();
  GameConfig& config = data->gameConfig;

  const std::string typeMap = Service().GetValue("type_map");
  // Three outcomes: an empty value selects _typeDefault, "3" selects 3, and text that is no number
  // keeps the present typeMap.
  if (typeMap.empty()) {
    data->typeMap = _typeDefault;
  } else if (std::optional<int> value = ParseInt(typeMap)) {
    data->typeMap = *value;
  }
  engine::Debug::Log(std::string(kLogTag) + "TypeMap: " + std::to_string(data->typeMap));
  if (std::optional<int> seconds = ParseInt(Service().GetValue("time_show_ad"))) config.timePlayToShowAds = *seconds;
  ReadSwitch("rating_config", config.isShowRate);
  ReadSwitch("is_check_inter_application_pause", config.isShowAdApplicationPause);
  ReadSwitch("is_show_aoa", config.isShowAOA);
  ReadSwitch("is_show_hint_ingame", config.isShowHintIngame);
  // The scene objects follow the resulting setting, whether or not a remote value changed it. Each
  // handle is tested first, because the object may be unset or already destroyed.
  if (engine::GameObject* hint = objHint.get()) hint->SetActive(config.isShowHintIngame);
  ReadSwitch("is_show_ads_setting", config.isShowAdsSetting);
  ReadSwitch("is_show_skip_intro", config.isShowSkipIntro);
  ReadSwitch("is_show_inter", config.isShowInter);
  ReadSwitch("is_show_reward", config.isShowReward);
  ReadSwitch("is_show_banner", config.isShowBanner);
  ReadSwitch("show_aoa_reward_click", config.showAoaRewardClick);
  ReadSwitch("show_aoa_reward_click_done", config.showAoaRewardClickDone);
  ReadSwitch("show_aoa_inter_click", config.showAoaClickInter);
  ReadSwitch("show_aoa_inter_click_done", config.showAoaClickInterDone);
  ReadSwitch("show_Intro", config.showIntro);
  ReadSwitch("is_show_native_winlose", config.isShowNativeWinLose);
  if (!config.showIntro) {
    // MaxHelper::OnSdkReady looks for this key to decide whether the first banner has to wait for
    // the intro, so skipping the intro must record it as well.
    engine::Prefs::SetInt("FistOpen", 1);
    // On disk at once, as when the intro's confirm writes it.
    engine::Prefs::Save();
    if (engine::GameObject* introObject = intro.get()) introObject->SetActive(false);
    if (engine::GameObject* draw = objDraw.get()) draw->SetActive(true);
  }
  ReadSwitch("is_show_native", config.isShowNative);
  if (engine::GameObject* native = objNative.get()) native->SetActive(config.isShowNative);
  if (engine::RectTransform* area = rectTransform.get()) {
    // Only the y part changes: 820 with the native ad on, back to 0 with it off. The x offset is
    // read and written back unchanged.
    area->SetOffsetMin({area->offsetMin().x, config.isShowNative ? kNativeBottomOffset : 0.0f});
  }
  engine::Debug::Log(std::string(kLogTag) + "TimeShowAds: " + std::to_string(config.timePlayToShowAds));
  // Comes last, so the callback sees the settings and scene objects already updated.
  CallReady();
}

void FirebaseManager::CallReady() {
  // The member is emptied before the call, so a second CallReady finds nothing to run, and a
  // callback that calls Init again does not have its new callback wiped. The explicit nullptr is
  // needed because a moved-from std::function has an unspecified state.
  std::function<void()> ready = std::move(OnDataLoaded);
  OnDataLoaded = nullptr;
  if (ready) ready();
}

// The value of the first field kept becomes the event name and the remaining fields become its
// parameters. Fields a="level_start", b without a value and c="3" give the event "level_start"
// with the single parameter c="3".
void FirebaseManager::LogEvent(const AnalyticsPayload& payload) {
  FirebaseManager* self = Instance();
  if (!self || !self->firebaseIsReady) return;
  self->parameterName.clear();
  self->parameterValue.clear();
  for (PayloadField& field : payload.Fields()) {
    // Absent values and those equal to _null ("NONE" by default) are left out. Name and value are
    // pushed together, so one index addresses both lists.
    if (!field.value || *field.value == self->_null) continue;
    self->parameterName.push_back(std::move(field.name));
    self->parameterValue.push_back(std::move(*field.value));
  }
  if (self->parameterValue.empty()) return;
  std::vector<platform::AnalyticsParameter> parameters;
  // Starts at 1 because entry 0 supplied the event name.
  for (size_t i = 1; i < self->parameterValue.size(); ++i) parameters.push_back({self->parameterName[i], self->parameterValue[i]});
  Service().LogEvent(self->parameterValue.front(), std::move(parameters));
}

// Needs neither a manager instance nor firebaseIsReady, unlike the record overload, so the event
// is passed on even before Init.
void FirebaseManager::LogEvent(const std::string& eventName) { Service().LogEvent(eventName); }

void FirebaseManager::LogAdsRevenueMax(const MaxAdInfo& info) {
  // The revenue goes out as received and is labelled USD. The AdMob counterpart converts its
  // amount first and sends the currency that came with it.
  Service().LogEvent("ad_impression", {{"ad_platform", std::string("AppLovin")},
                                       {"ad_source", info.NetworkName},
                                       {"ad_unit_name", info.AdUnitIdentifier},
                                       {"ad_format", info.AdFormat},
                                       {"value", info.Revenue},
                                       {"currency", std::string("USD")}});
  engine::Debug::LogError("ad_impression_max :  : ad_source : " + info.NetworkName + " : ad_format : " + info.AdFormat +
                          " : ad_unit_name : " + info.AdUnitIdentifier + " : value : " + NumberText(info.Revenue));
}

void FirebaseManager::LogAdsRevenueAdmod(const AdValue& adValue, const std::string& nameAdUnit, const std::string& nameAdFormat) {
  // Converted once, so that the event and the log line carry the same figure.
  const double value = AdmobRevenue(adValue);
  Service().LogEvent("ad_impression", {{"ad_platform", std::string("Google AdMob")},
                                       {"ad_unit_name", nameAdUnit},
                                       {"ad_format", nameAdFormat},
                                       {"value", value},
                                       {"currency", adValue.CurrencyCode}});
  engine::Debug::LogError("ad_impression_admod : revenue : " + NumberText(value) + " : adUnit : " + nameAdUnit + " : adFormat : " +
                          nameAdFormat);
}

void FirebaseManager::VisitFields(engine::FieldVisitor& v) {
  // parameterName and parameterValue are not visited: they are working lists that LogEvent clears
  // and refills.
  v("firebaseIsReady", firebaseIsReady);
  v("_typeDefault", _typeDefault);
  v("_null", _null);
  v("enableLog", enableLog);
  v("objHint", objHint);
  v("objNative", objNative);
  v("intro", intro);
  v("objDraw", objDraw);
  v("rectTransform", rectTransform);
}
