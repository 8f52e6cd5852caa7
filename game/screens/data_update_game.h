#pragma once
// The payload of UpdateVersionGame: what the update check offered, shown by the update popup.

#include <string>

struct DataUpdateGame {
  bool canUpdate = false;  // true: the update is forced
  std::string message;
  std::string link;
  std::string version;
};
