#pragma once
// Delayed calls by name on scaled time (Component::Invoke and friends).

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

class Invokes {
 public:
  static void Add(ObjectId owner, std::string name, float delay, float rate, std::function<void()> call);
  static void Cancel(ObjectId owner, std::string_view name);
  static void CancelAll(ObjectId owner);
  static bool IsInvoking(ObjectId owner, std::string_view name);
  static bool IsInvoking(ObjectId owner);
  // Runs every call that is due (the frame loop calls this after Update).
  static void RunDue();
  static void Clear();
};

}  // namespace engine
