#include "game/framework/util.h"

#include "engine/core/application.h"
#include "engine/core/log.h"

bool Util::InternetConnection() {
  bool reachable = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  engine::Debug::LogWarning(reachable ? "Have internet connection" : "No internet connection");
  return reachable;
}
