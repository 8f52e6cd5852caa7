/*
 * Turns a std::type_info into the dotted type name that error lines print. A type in the fixed
 * table gives its registered name; any other type gives its demangled C++ name, rewritten to the
 * same dotted style. Vectors asked for through TypeFullNameFor arrive here as their element type,
 * and the header adds "[]" afterwards.
 */
#include "sdk/decoding/type_name.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "sdk/models/app_info.h"
#include "sdk/models/config_response.h"
#include "sdk/models/counter_item.h"
#include "sdk/models/error_message.h"
#include "sdk/models/event_item.h"
#include "sdk/models/leaderboard.h"
#include "sdk/models/login_info.h"
#include "sdk/models/login_response.h"
#include "sdk/models/mail_box_item.h"
#include "sdk/models/update_info.h"
#include "sdk/models/user_properties.h"

namespace qev {

std::string TypeFullName(const std::type_info& type) {
  // Built once, on the first call, and only read after that. The key is the type's identity, so a
  // type's namespace in C++ need not match its registered name.
  static const std::unordered_map<std::type_index, std::string> kNames = {
      {typeid(std::string), "System.String"},
      {typeid(std::int32_t), "System.Int32"},
      {typeid(std::int64_t), "System.Int64"},
      {typeid(bool), "System.Boolean"},
      {typeid(double), "System.Double"},
      {typeid(EventItem), "QEV.Models.EventItem"},
      {typeid(Parameter), "QEV.Models.Parameter"},
      {typeid(LoginInfo), "QEV.Models.LoginInfo"},
      {typeid(LoginResponse), "QEV.Models.LoginResponse"},
      {typeid(ConfigResponse), "QEV.Models.ConfigResponse"},
      {typeid(ErrorMessage), "QEV.Models.ErrorMessage"},
      {typeid(UpdateInfo), "QEV.Models.UpdateInfo"},
      {typeid(UserProperties), "QEV.Models.UserProperties"},
      {typeid(CounterItem), "QEV.Models.CounterItem"},
      {typeid(MailBoxItem), "QEV.Models.MailBoxItem"},
      {typeid(LeaderboardInfoRaw), "QEV.Models.LeaderboardInfoRaw"},
      {typeid(LeaderboardInfo), "QEV.Models.LeaderboardInfo"},
      {typeid(LeaderboardItem), "QEV.Models.LeaderboardItem"},
      {typeid(AppInfo), "QEV.Models.AppInfo"},
      {typeid(AdjustInfo), "QEV.Models.AdjustInfo"},
      {typeid(FacebookInfo), "QEV.Models.FacebookInfo"},
      {typeid(IronSourceInfo), "QEV.Models.Mediations.IronSourceInfo"},
      {typeid(MAXInfo), "QEV.Models.Mediations.MAXInfo"},
      {typeid(AdmobInfo), "QEV.Models.Mediations.AdmobInfo"},
  };
  if (auto it = kNames.find(type); it != kNames.end()) return it->second;
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  // When demangling fails, the mangled name is used, so the result is never built from a null
  // pointer.
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  for (std::size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1)) name.replace(at, 2, ".");
  // Only a whole leading namespace matches, since the dot is part of the test: "qev::Foo" has
  // become "qev.Foo" and ends as "QEV.Foo", while "qevx.Foo" stays as it is.
  if (name.rfind("qev.", 0) == 0) name.replace(0, 3, "QEV");
  return name;
}

}  // namespace qev
