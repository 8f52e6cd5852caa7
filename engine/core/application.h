#pragma once
// Application and device facts: data folder, identity, platform, screen, reachability, device
// details and the URL opener. Everything here is main-thread state unless said otherwise.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer = 0, Android = 1, IPhonePlayer = 2, WebGLPlayer = 3, LinuxEditor = 4 };
enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };
enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };
enum class DeviceOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, FaceUp = 5, FaceDown = 6 };

class Application {
 public:
  // The persistent data folder: the value set here, else the folder named by SetDataFolderName (the
  // program's name by default) in $XDG_DATA_HOME (~/.local/share). Created on first use.
  static std::filesystem::path persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);
  static void SetDataFolderName(std::string name);

  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);
  static bool isMobilePlatform();

  static const std::string& identifier();  // e.g. "com.example.app"
  static const std::string& version();
  static const std::string& productName();
  static const std::string& companyName();
  static void SetIdentity(std::string identifier, std::string version, std::string productName, std::string companyName = "");

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Thread-safe: read by background senders.
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // Records every URL; in the desktop build an opener hands it to the system.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();
  static void SetUrlOpener(std::function<void(const std::string&)> opener);

  // The device's advertising identifier: `done(id, trackingEnabled, error)` runs at once on the
  // calling thread. The desktop has none (an empty id and an error text) unless one is set.
  static void RequestAdvertisingIdentifier(
      const std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>& done);
  static void SetAdvertisingIdentifier(std::string advertisingId, bool trackingEnabled);

  // Back to the defaults (tests).
  static void Reset();
};

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static void SetSize(int width, int height, float dpi = 420.0f);

  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static int sleepTimeout();
  static void SetSleepTimeout(int value);

  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation orientation);
};


class SystemInfo {
 public:
  static std::string deviceModel();
  static std::string deviceName();
  static std::string deviceUniqueIdentifier();
  static std::string operatingSystem();
  static int systemMemorySize();    // MiB
  static int graphicsMemorySize();  // MiB
  static std::string graphicsDeviceName();
  static std::string graphicsDeviceVendor();
  static std::string graphicsDeviceVersion();
  static std::string processorType();
  static int processorCount();
  static DeviceOrientation deviceOrientation();
  static void SetDeviceOrientation(DeviceOrientation orientation);
};

}  // namespace engine
