#pragma once
// The UI root of a scene: hosts every panel's show and hide routine, keeps the lists of screens
// and popups that played, sets the frame rate and screen sleep at start, switches platform
// objects, builds the store link and version texts, tracks the UI area's aspect ratio and the
// device orientation, fits the main camera, and opens links (store pages, the feedback mail).
// Its static fields outlive the scene.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/framework/panel_registry.h"
#include "game/framework/ui_animation.h"

class UIManager : public engine::Component {
 public:
  struct UIScreenRect {
    engine::Vector2 size{0, 0};
    engine::Vector2 position{0, 0};
  };
  enum class Orientation : int32_t { Landscape = 0, Portrait = 1, Unknown = 2 };
  using Position = UIAnimation::MovePosition;
  using ScreenSizeChangedDelegate = std::function<void()>;
  struct ConfigStruct {
    std::string title;
    std::string message;
  };
  struct SocialSharingStruct {
    std::string text;
    std::string url;
    std::string image;
    std::string subject;
  };
  using PanelList = PanelRegistry::PanelList;

  static constexpr const char* kAndroidStoreHost = "https://play.google.com";
  static constexpr const char* kIOSStoreHost = "https://apps.apple.com";

  static inline engine::Handle<UIManager> instance;
  engine::Handle<engine::RectTransform> uiContainer;
  int32_t bundleVersion = 1901010000;
  std::vector<engine::Handle<engine::Text>> versionBuildTexts;
  std::string appIdDROI = "com.oneline.test";
  std::string appIdIOS = "123456789";
  static inline std::string shareUrl = std::string(kAndroidStoreHost) + "/store/apps/";
  std::string email;
  std::string emailCC;
  engine::Handle<engine::Button> takeScreenshot;
  std::vector<engine::Handle<engine::GameObject>> androidList;
  std::vector<engine::Handle<engine::GameObject>> iOSList;
  // The panels' shared state, kept in PanelRegistry; the root fills the lists at its first frame.
  static inline engine::Handle<UIAnimation>& curScreen = PanelRegistry::curScreen;
  static inline std::optional<PanelList>& listScreen = PanelRegistry::listScreen;
  static inline engine::Handle<UIAnimation>& curPopup = PanelRegistry::curPopup;
  static inline std::optional<PanelList>& listPopup = PanelRegistry::listPopup;
  static inline const engine::Vector2& startAnchoredPosition2D = PanelRegistry::startAnchoredPosition2D;
  static inline bool firstPass = true;
  static inline std::optional<UIScreenRect> uiScreenRect;
  std::vector<engine::Handle<engine::Transform>> scaleRatioTransform;
  static inline float screenRatio = 1.78f;
  static inline Orientation currentOrientation = Orientation::Unknown;
  engine::Rect uiRect{0, 0, 0, 0};
  // The main camera's half height on a 16:9 portrait screen; taller screens see more. A scene
  // whose world is laid out for another camera sets its own.
  float fitCameraSize = 5;

  // The instance's UI container, looked up on the scene's UIManager when missing; nullptr without
  // an instance.
  static engine::RectTransform* UIContainer();
  static void SetUIContainer(engine::RectTransform* container);
  static int32_t BundleVersion();
  static std::string AppId();
  static std::string appVersion();
  static std::string appVerstionDetail();
  std::string urlAndroid() const;
  std::string urlIOS() const;
  static std::string screenshotFileName();
  static UIAnimation* CurScreen() { return PanelRegistry::CurScreen(); }
  static void SetCurScreen(UIAnimation* panel) { PanelRegistry::SetCurScreen(panel); }
  static UIAnimation* CurPopup() { return PanelRegistry::CurPopup(); }
  static void SetCurPopup(UIAnimation* panel) { PanelRegistry::SetCurPopup(panel); }

  engine::Event<>::Token AddOnSizeChanged(ScreenSizeChangedDelegate handler) { return OnSizeChanged.Add(std::move(handler)); }
  void RemoveOnSizeChanged(engine::Event<>::Token token) { OnSizeChanged.Remove(token); }

  // Starts (stops) a routine on the live instance (the panels' host); nothing without one.
  static engine::RoutineHandle DoStartRoutine(engine::Routine routine) { return PanelRegistry::StartRoutine(std::move(routine)); }
  static void DoStopRoutine(engine::RoutineHandle routine) { PanelRegistry::StopRoutine(routine); }
  // Hides every popup, then every screen, and runs onDone at once.
  static void ResetAllUIAnimaion(std::function<void()> onDone);
  static float scaleRatio();
  static engine::Vector2 GetPosition(engine::RectTransform* rectangle, Position position);
  static void UpdateUIScreenRect();
  static void CheckDeviceOrientation();
  static void ChangeOrientation(Orientation orientation);
  void OpenUrl(const std::string& url);
  // Percent-encodes every byte but letters, digits and "-_.~"; a blank becomes "%20".
  static std::string escapeURL(const std::string& text);
  static void Share(const std::string& title, const std::string& shareSubject, const std::string& shareMessage,
                    const std::string& filePath, const std::string& fileType, const std::string& shareUrl);
  static void CallSocialShareAdvanced(const std::string& subject, const std::string& message, const std::string& img,
                                      const std::string& url);
  // Opens a feedback mail to `email` (copy to `emailCC` when set) with the app and device facts.
  void Feedback(const std::string& data);
  static float DeviceDiagonalSizeInInches();

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void VisitFields(engine::FieldVisitor& v) override;

 private:
  engine::Routine ScreenSizeRoutine();
  engine::Routine OrientationRoutine();
  static void FitCamera();
  static UIManager* Live();

  engine::Event<> OnSizeChanged;
};

const char* ToString(UIManager::Orientation orientation);
