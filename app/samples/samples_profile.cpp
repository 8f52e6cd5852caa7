#include "app/samples/samples_profile.h"

#include "app/samples/samples_seed.h"
#include "engine/core/application.h"
#include "engine/core/prefab.h"
#include "engine/device/local_notifications.h"

namespace app {

AppProfile SamplesProfile() {
  AppProfile p;
  p.program = "qev_samples";
  p.bundleId = "com.qev.samples";
  p.version = "1.0.0";
  p.productName = "QEV SDK Samples";
  p.companyName = "QEV";
  p.dataFolderName = "qev_samples";
  p.dataFolderVariable = "QEV_SAMPLES_DATA_DIR";
  p.scenesFolder = "samples/scenes";
  p.defaultScene = kSamplesHub;
  // Mails, ranking events, leaderboards, seasons and gift codes; the in-house campaigns with their
  // creatives are the stand-in's own.
  p.seedBackend = SeedSamplesBackend;
  // The notification sample's notifications are kept in "notifications.json" in the data folder.
  p.startServices = [](const RunOptions&) { engine::LocalNotifications::UseDataFolder(engine::Application::persistentDataPath()); };
  return p;
}

}  // namespace app
