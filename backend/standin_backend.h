#pragma once
// The whole stand-in backend: one loopback server with every service's endpoints on it.
// A service is a class that routes its endpoints in its constructor; it gets one member and one
// line in the constructor here.

#include <string>

#include <nlohmann/json.hpp>

#include "backend/ads_service.h"
#include "backend/app_service.h"
#include "backend/core_service.h"
#include "backend/game_service.h"
#include "backend/session_service.h"
#include "backend/standin_server.h"
#include "backend/user_service.h"

namespace backend {

class StandInBackend {
 public:
  StandInBackend();
  ~StandInBackend();
  StandInBackend(const StandInBackend&) = delete;
  StandInBackend& operator=(const StandInBackend&) = delete;

  // Listens on 127.0.0.1 at `port` (0: a free one); returns the port, 0 on failure.
  int Start(int port = 0) { return server_.Start(port); }
  void Stop() { server_.Stop(); }
  std::string BaseUrl() const { return server_.BaseUrl(); }

  StandInServer& server() { return server_; }
  CoreService& core() { return core_; }
  UserService& users() { return users_; }
  AppService& apps() { return apps_; }
  SessionService& sessions() { return sessions_; }
  AdsService& ads() { return ads_; }
  GameService& game() { return game_; }

  // Sample data: the game services' seed (its form is described in game_service.h) whose member
  // "giftCodes", when present, is a JSON array of {"code", "gift", "giftType", "quota"} added to the
  // gift codes. A bad seed changes nothing and gives false with the reason.
  bool SeedFromJson(const nlohmann::json& seed, std::string* error = nullptr);
  bool SeedFromFile(const std::string& path, std::string* error = nullptr);

 private:
  StandInServer server_;
  CoreService core_;
  UserService users_;
  AppService apps_;
  SessionService sessions_;
  AdsService ads_;
  GameService game_;
};

}  // namespace backend
