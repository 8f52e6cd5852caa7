#pragma once
// The sample hub: brings the SDK up the way a game does (remote config, environment, login facts,
// update check, the app's integration settings, login) and shows the user's properties after every
// login. Its buttons open the sub-scenes.

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "samples/main/main_game_ui.h"
#include "sdk/models/config_response.h"
#include "sdk/models/update_info.h"

namespace samples {

class MainSampleController : public engine::Component {
 public:
  engine::Handle<MainGameUI> gameUI;

  // The scene names of the hub and its sub-scenes.
  static constexpr const char* kHubScene = "MainSampleScene";
  static constexpr const char* kAdsScene = "SampleAdsScene";
  static constexpr const char* kLeaderboardScene = "LeaderBoardScene";
  static constexpr const char* kNotificationScene = "TestNotification";

  void SetQEVEventHandler();
  void SetButtonClickEvent();
  void GetQEVConfig();
  void CheckUpdate();
  void InitQEV();
  void OnLoginSuccess();
  void Instance_OnApiError(const std::string& apiUrl, std::int64_t statusCode, const std::string& error);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  void OnConfig(const qev::ConfigResponse& response);
  void OnUpdate(const qev::UpdateInfo& info);
  void ShowLog(const std::string& text);
  MainGameUI* UI() const { return gameUI.get(); }

  std::uint64_t loginToken_ = 0;
  std::uint64_t apiErrorToken_ = 0;
  std::uint64_t notifyLogToken_ = 0;
  std::uint64_t notifyExceptionToken_ = 0;
};

}  // namespace samples
