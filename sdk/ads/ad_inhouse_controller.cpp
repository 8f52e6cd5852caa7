/*
 * Keeps one cached ad per slot kind and moves each through load, download, show and reload. A
 * login leads to GetConfig, which clears old files, restores the saved store and requests what is
 * missing; LoadAds then empties a slot and OnCampaign refills it, from a file already on disk or
 * through DownloadFile. ShowAd hands out a copy of the slot's ad, raises the matching events and
 * starts the next load. Answers arrive later, so callbacks hold a handle to the controller and
 * check it before touching the store.
 */
#include "sdk/ads/ad_inhouse_controller.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/fields.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/registry.h"
#include "engine/json/json.h"
#include "engine/net/web_request.h"
#include "engine/serial/atomic_file.h"
#include "sdk/ads/creative_files.h"
#include "sdk/ads/creative_image.h"
#include "sdk/ads/qev_interstitial_ads.h"
#include "sdk/ads/qev_video_ads.h"
#include "sdk/core/qev_core.h"

namespace qev {

ENGINE_COMPONENT(AdInhouseController);

// Static, so the instance handle and the five events belong to the class and not to one
// controller; handlers added to them are not removed when a controller is destroyed.
engine::Handle<AdInhouseController> AdInhouseController::instance_;
StaticEvent<const QEVAdsData&> AdInhouseController::OnAdClickEvent;
StaticEvent<const QEVAdsData&> AdInhouseController::OnAdOpenedEvent;
StaticEvent<const QEVAdsData&> AdInhouseController::OnAdCloseEvent;
StaticEvent<const std::exception&> AdInhouseController::OnAdLoadFailEvent;
StaticEvent<const QEVAdsData&, const std::exception&> AdInhouseController::OnAdOpenFailEvent;

namespace {

// A name from the backend, printable in a log line whatever it holds.
std::string Quoted(const std::string& text) {
  // Escapes control and non-ASCII characters, so a line break in a name shows as \n and cannot
  // start a new log line. The replace handler matters as well: by default dump throws on invalid
  // UTF-8.
  return nlohmann::json(text).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// Claims the single instance, then subscribes to logins. A second controller destroys its game
// object and returns before subscribing, so its subscribed_ stays false and its OnDestroy leaves
// the live controller's state alone.
void AdInhouseController::Start() {
  if (AdInhouseController* live = Instance(); live && live != this) {
    engine::Object::Destroy(gameObject());
    return;
  }
  instance_ = engine::Handle<AdInhouseController>(this);
  adsFolder = creative::DefaultFolder();
  QEVCore* client = QEVCore::Instance();
  engine::Handle<AdInhouseController> self(this);
  // The handler captures a handle instead of this, so a login raised after the controller is gone
  // does nothing.
  loginToken_ = QEVClient::OnLoginSuccess.Add([self] {
    if (AdInhouseController* controller = self.get()) controller->GetConfig();
  });
  subscribed_ = true;
  // A login that finished before this point will not reach the handler just added, so the
  // configuration is fetched directly.
  if (client && client->IsLoggedIn()) GetConfig();
}

void AdInhouseController::OnDestroy() {
  if (subscribed_) QEVClient::OnLoginSuccess.Remove(loginToken_);
  subscribed_ = false;
  // Only the registered controller clears the handle; a duplicate being destroyed must not
  // unregister the live one.
  if (instance_.get() == this) instance_.reset();
}

// adsFolder is not visited, since Start sets it on each run.
void AdInhouseController::VisitFields(engine::FieldVisitor& v) {
  v("landscapeVideoAdsTemplate", landscapeVideoAdsTemplate);
  v("verticalVideoAdsTemplate", verticalVideoAdsTemplate);
  v("landscapeInterstitialAdsTemplate", landscapeInterstitialAdsTemplate);
  v("verticalInterstitialAdsTemplate", verticalInterstitialAdsTemplate);
  v("keyData", keyData);
}

bool AdInhouseController::IsNetworkEnabled() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool AdInhouseController::IsLandScape() { return QEVAdsStore::IsLandScape(); }

// The three ready checks need a network as well as a filled slot, so a cached ad counts as not
// ready while offline.
bool AdInhouseController::IsVideoRewardAdsReady() { return IsNetworkEnabled() && adsStore.GetVideoAd().has_value(); }
bool AdInhouseController::IsInterstitialAdsReady() { return IsNetworkEnabled() && adsStore.GetInterstitialAd().has_value(); }
bool AdInhouseController::IsBannerAdsReady() { return IsNetworkEnabled() && adsStore.GetBannerAd().has_value(); }

// Orientation is read at the time of the call, here and in the matching show methods, and picks
// which of the two slots is loaded.
void AdInhouseController::LoadRewardedVideo() {
  LoadAds(IsLandScape() ? QEVAdsType::VideoAdLandscape : QEVAdsType::VideoAdPortrait);
}
void AdInhouseController::LoadInterstitial() {
  LoadAds(IsLandScape() ? QEVAdsType::AdFullLandscape : QEVAdsType::AdFullPortrait);
}
void AdInhouseController::LoadIconAd() { LoadAds(QEVAdsType::Icon); }
void AdInhouseController::LoadBannerAd() { LoadAds(QEVAdsType::Banner); }

void AdInhouseController::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed) {
  engine::Handle<AdInhouseController> self(this);
  // The template follows the type of the ad and not the current screen, so a landscape video gets
  // the landscape view.
  OnShowVideoAd([self, onUserEarnedReward, onAdClosed](const QEVAdsData& data) {
    AdInhouseController* controller = self.get();
    if (!controller) return;
    QEVVideoAds* view = data.type == QEVAdsType::VideoAdLandscape ? controller->landscapeVideoAdsTemplate.get()
                                                                    : controller->verticalVideoAdsTemplate.get();
    // Thrown inside the callback that ShowAd runs, so a missing template reaches listeners as
    // OnAdOpenFailEvent and does not escape to the game.
    if (!view) throw std::runtime_error("no video ad template is set");
    view->Spawn(data, onUserEarnedReward, onAdClosed);
  });
}

void AdInhouseController::ShowInterstitial(std::function<void()> onAdClosed) {
  engine::Handle<AdInhouseController> self(this);
  OnShowInterstitialAd([self, onAdClosed](const QEVAdsData& data) {
    AdInhouseController* controller = self.get();
    if (!controller) return;
    QEVInterstitialAds* view = data.type == QEVAdsType::AdFullLandscape ? controller->landscapeInterstitialAdsTemplate.get()
                                                                          : controller->verticalInterstitialAdsTemplate.get();
    if (!view) throw std::runtime_error("no full-screen ad template is set");
    view->Spawn(data, onAdClosed);
  });
}

void AdInhouseController::OnShowIconAd(OpenCallback onOpenAd) { ShowAd(QEVAdsType::Icon, std::move(onOpenAd)); }
void AdInhouseController::OnShowBannderAd(OpenCallback onOpenAd) { ShowAd(QEVAdsType::Banner, std::move(onOpenAd)); }
void AdInhouseController::OnShowSquareAd(OpenCallback onOpenAd) { ShowAd(QEVAdsType::Square, std::move(onOpenAd)); }
void AdInhouseController::OnShowInterstitialAd(OpenCallback onOpenAd) {
  ShowAd(IsLandScape() ? QEVAdsType::AdFullLandscape : QEVAdsType::AdFullPortrait, std::move(onOpenAd));
}
void AdInhouseController::OnShowVideoAd(OpenCallback onOpenAd) {
  ShowAd(IsLandScape() ? QEVAdsType::VideoAdLandscape : QEVAdsType::VideoAdPortrait, std::move(onOpenAd));
}

// Takes the ad from its slot, opens it through the callback and then requests a replacement,
// whether or not there was an ad to show. An empty slot raises OnAdLoadFailEvent and the callback
// is not run.
void AdInhouseController::ShowAd(QEVAdsType type, OpenCallback onOpenAd) {
  // A copy, not a reference into the store: LoadAds below empties this slot while the ad may still
  // be on screen.
  const std::optional<QEVAdsData> data = adsStore.GetAdsData(type);
  if (!data) {
    try {
      OnAdLoadFailEvent.Invoke(std::runtime_error("Load Ad " + ToString(type) + " failed"));
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("[AdInhouse] a load-fail handler failed: ") + e.what());
    }
  } else {
    try {
      // The callback runs first, so OnAdOpenedEvent is raised only if it did not throw. An
      // exception from either one goes to OnAdOpenFailEvent with the same ad.
      if (onOpenAd) onOpenAd(*data);
      OnAdOpenedEvent.Invoke(*data);
    } catch (const std::exception& e) {
      try {
        OnAdOpenFailEvent.Invoke(*data, e);
      } catch (const std::exception& inner) {
        engine::Debug::LogError(std::string("[AdInhouse] an open-fail handler failed: ") + inner.what());
      }
    }
    QEVAds::ActionAds(ActionAdsData::AdsActionType::Show, static_cast<std::int32_t>(data->type), data->id);
  }
  LoadAds(type);
}

// Empties the slot before asking for a new campaign, so the kind is not ready until OnCampaign or
// a finished download fills it. A failed request is ignored and leaves the slot empty until the
// next load.
void AdInhouseController::LoadAds(QEVAdsType type) {
  adsStore.ResetAds(type);
  engine::Handle<AdInhouseController> self(this);
  QEVAds::LoadAds(
      static_cast<std::int32_t>(type),
      [self](const std::optional<Campaign>& campaign) {
        // An answer for a controller that is gone is dropped.
        if (AdInhouseController* controller = self.get()) controller->OnCampaign(campaign);
      },
      [](std::int64_t, const std::string&) {});
}

void AdInhouseController::OnCampaign(const std::optional<Campaign>& campaign) {
  if (!campaign || campaign->ads.empty()) return;
  // The store holds one ad of each slot kind, so only the last usable item of each kind (the one
  // that would end in its slot) is kept; the campaign's other items are left out, unfetched.
  constexpr auto kFirst = static_cast<std::int32_t>(QEVAdsType::Icon);
  constexpr auto kLast = static_cast<std::int32_t>(QEVAdsType::VideoAdLandscape);
  // One entry per slot kind, indexed by type minus kFirst; the range check in the loop keeps that
  // index inside the array.
  std::array<std::optional<size_t>, kLast - kFirst + 1> lastOfKind;
  size_t unsafe = 0;
  for (size_t i = 0; i < campaign->ads.size(); ++i) {
    const AdsItem& item = campaign->ads[i];
    if (item.type < kFirst || item.type > kLast) continue;
    if (!creative::IsSafeName(item.name)) {
      engine::Debug::LogWarning("[AdInhouse] Creative skipped, its name is no plain file name: " + Quoted(item.name));
      ++unsafe;
      continue;
    }
    // A later item overwrites an earlier one of its kind. With types kFirst, kLast, kFirst at 0, 1
    // and 2, the first entry ends as 2 and the last as 1.
    lastOfKind[static_cast<size_t>(item.type - kFirst)] = i;
  }
  std::vector<size_t> kept;
  for (const auto& index : lastOfKind) {
    if (index) kept.push_back(*index);
  }
  // The indexes were gathered by kind, so sorting restores campaign order: 2, 1 becomes 1, 2.
  std::sort(kept.begin(), kept.end());
  // Items with a refused name are subtracted because each has had its own warning. Three items
  // with one refused and one kept leave 3 - 1 - 1 = 1. Refused and kept items never overlap, so
  // the unsigned result cannot wrap.
  if (const size_t leftOut = campaign->ads.size() - unsafe - kept.size(); leftOut > 0) {
    engine::Debug::LogWarning("[AdInhouse] Campaign " + Quoted(campaign->id) + ": " + std::to_string(leftOut) + " of its " +
                              std::to_string(campaign->ads.size()) +
                              " creatives left out, the ad store holds one of each slot kind");
  }
  // The downloads outlast this call and the caller's campaign, so they share ownership of a copy.
  // It is filled before the first one starts and not changed afterwards, which keeps their indexes
  // and item references valid.
  auto shared = std::make_shared<Campaign>();
  shared->id = campaign->id;
  for (const size_t index : kept) shared->ads.push_back(campaign->ads[index]);
  for (size_t i = 0; i < shared->ads.size(); ++i) {
    const AdsItem& item = shared->ads[i];
    // A file already on disk is used without a download if it can be shown. One that cannot is
    // deleted by KeepIfShowable and fetched again in the other branch.
    if (item.IsAdsAvaiable(adsFolder) && KeepIfShowable(creative::PathFor(adsFolder, item.name))) {
      adsStore.UpdateAdsData(*shared, item, adsFolder);
    } else {
      StartCoroutine(DownloadFile(shared, i, adsFolder));
    }
  }
}

bool AdInhouseController::KeepIfShowable(const std::string& path) {
  std::string why;
  if (IsShowableCreativeFile(path, why)) return true;
  engine::Debug::LogError("[AdInhouse] Creative " + Quoted(path) + " removed, it cannot be shown: " + why);
  std::error_code ec;
  // The error code overload does not throw when the file cannot be deleted; the result is false
  // either way.
  std::filesystem::remove(path, ec);
  return false;
}

// The campaign and folder are taken by value so that the coroutine owns them across its wait; item
// refers into that campaign.
engine::Routine AdInhouseController::DownloadFile(std::shared_ptr<const Campaign> campaign, size_t index, std::string folder) {
  const AdsItem& item = campaign->ads[index];
  if (!creative::IsAllowedUrl(item.url)) {
    engine::Debug::LogError("[AdInhouse] Creative " + Quoted(item.name) + " not downloaded: only https addresses are accepted");
    co_return;
  }
  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(item.url);
  // Seconds to whole milliseconds: the default of 60 gives 60000.
  request->SetTimeout(std::chrono::milliseconds(static_cast<std::int64_t>(creativeTimeOut * 1000.0f)));
  request->SetMaxBodyBytes(maxCreativeBytes);
  request->Send();
  engine::WebRequest* pending = request.get();
  co_await engine::WaitUntil{[pending] { return pending->isDone(); }};
  if (request->result() != engine::WebRequestResult::Success) {
    engine::Debug::LogError(request->error());
    request->Dispose();
    co_return;
  }
  // A view into the request's buffer, so the request must not be disposed until the checks and the
  // file write are done.
  const std::span<const std::uint8_t> bytes = request->downloadHandler()->data();
  // Kept only when a view could show it, so that a kept creative counts as ready.
  if (std::string why; !IsShowableCreative(bytes, why)) {
    engine::Debug::LogError("[AdInhouse] Creative " + Quoted(item.name) + " not kept: " + why);
    request->Dispose();
    co_return;
  }
  // Written beside its final name and renamed when whole: a failure leaves nothing under that name.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const engine::serial::FileResult written = engine::serial::WriteFileAtomically(creative::PathFor(folder, item.name), bytes);
  request->Dispose();
  if (!written.ok()) co_return;
  // The slot is filled only once the file is complete on disk, and the store is saved after that,
  // so saved data does not name a file still being written.
  adsStore.UpdateAdsData(*campaign, item, folder);
  SaveQEVAdsData();
}

void AdInhouseController::GetConfig() {
  engine::Handle<AdInhouseController> self(this);
  QEVAds::GetConfig([self](const QEVAds::AdsConfig& config) {
    // An answer for a controller that is gone is dropped.
    AdInhouseController* controller = self.get();
    if (!controller) return;
    // Files are cleared before the store is read, so LoadQEVAdsData checks its slots against what
    // is still on disk.
    RemoveFile(controller->adsFolder, config.fileLimitCount);
    controller->LoadQEVAdsData();
    if (!config.enableFirstRequestAds) return;
    // Only empty slots are requested, since LoadAds would discard an ad that was just restored.
    // Banner and square ads are not requested here.
    if (!controller->adsStore.GetIconAd()) controller->LoadAds(QEVAdsType::Icon);
    if (!controller->adsStore.GetInterstitialAd()) controller->LoadInterstitial();
    if (!controller->adsStore.GetVideoAd()) controller->LoadRewardedVideo();
  });
}

// Deletes every regular file directly in the folder once their count reaches the limit, not just
// the surplus: with a limit of 50, 49 files all stay and 50 all go. A limit of zero or less clears
// the folder whenever it holds a file.
void AdInhouseController::RemoveFile(const std::string& folder, std::int32_t limit) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return;
  std::vector<std::filesystem::path> files;
  // Paths are collected before anything is deleted, because removing entries during the walk may
  // change what the iterator sees. A failed step ends the walk, while a failed type check, with
  // its own error code, skips just that entry.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) files.push_back(it->path());
  }
  const auto count = static_cast<std::int64_t>(files.size());
  if (count < 1 || count < limit) return;
  for (const auto& file : files) std::filesystem::remove(file, ec);
}

void AdInhouseController::LoadQEVAdsData() {
  const std::string text = engine::Prefs::GetString(keyData, "");
  if (text.empty()) return;
  std::string error;
  // Read into a separate store, so text that cannot be parsed leaves the current one untouched.
  QEVAdsStore read;
  if (!QEVAdsStore::Read(text, adsFolder, read, error)) {
    engine::Debug::LogError(error);
    return;
  }
  adsStore = std::move(read);
  for (QEVAdsStore::Slot* slot : adsStore.Slots()) {
    // A slot whose file is present but cannot be shown is emptied along with the file, which lets
    // GetConfig request that kind again.
    if (*slot && (*slot)->IsAdsAvaiable() && !KeepIfShowable((*slot)->filePath)) slot->reset();
  }
}

// Writes the whole store under keyData, the key LoadQEVAdsData reads; Save follows at once, so the
// entry does not wait for a later save.
void AdInhouseController::SaveQEVAdsData() {
  engine::Prefs::SetString(keyData, engine::json::SerializeObject(adsStore));
  engine::Prefs::Save();
}

// A handler that throws is logged and does not stop the link from opening.
void AdInhouseController::OnClickAd(const QEVAdsData& data) {
  try {
    OnAdClickEvent.Invoke(data);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[AdInhouse] a click handler failed: ") + e.what());
  }
  OpenAdLink(data.urlRedirect);
}

void AdInhouseController::OnCLoseAd(const QEVAdsData& data) {
  try {
    OnAdCloseEvent.Invoke(data);
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("[AdInhouse] a close handler failed: ") + e.what());
  }
}

void AdInhouseController::OpenAdLink(const std::string& url) {
  std::string scheme;
  if (const size_t colon = url.find(':'); colon != std::string::npos) scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool web = (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0 && url.size() > scheme.size() + 3;
  const bool store = scheme == "market" || scheme == "itms-apps";
  if (!web && !store) {
    engine::Debug::LogWarning("[AdInhouse] Ad link not opened, only http, https and store links are: " + Quoted(url));
    return;
  }
  engine::Application::OpenURL(url);
}

}  // namespace qev
