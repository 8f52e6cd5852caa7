/*
 * Keeps permission states and the preset user answer in one mutex-guarded state that an engine
 * reset returns to its defaults. Each request is recorded, then settled at once if an answer is
 * set. Lookups read the resulting map and do not record anything.
 */
#include "engine/device/permissions.h"

#include <map>
#include <mutex>

#include "engine/core/engine.h"

namespace engine {
namespace {

struct State {
  std::mutex mutex;
  std::map<std::string, bool> granted;
  std::optional<bool> answer;
  std::vector<std::string> requested;
};

State& S() {
  static State state;
  static std::once_flag hooked;
  std::call_once(hooked, [] { Engine::AddResetHook([] { Permissions::Reset(); }); });
  return state;
}

}  // namespace

bool Permissions::HasUserAuthorizedPermission(const std::string& permission) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  auto it = s.granted.find(permission);
  // No entry means held, so only a stored false refuses.
  return it == s.granted.end() || it->second;
}

void Permissions::RequestUserPermission(const std::string& permission) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.requested.push_back(permission);
  // With no answer the map is untouched; an answer of false turns even a permission held by
  // default into a refused one.
  if (s.answer) s.granted[permission] = *s.answer;
}

void Permissions::Set(const std::string& permission, bool granted) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.granted[permission] = granted;
}

void Permissions::AnswerRequests(std::optional<bool> granted) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.answer = granted;
}

std::vector<std::string> Permissions::requested() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  return s.requested;
}

void Permissions::Reset() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.granted.clear();
  s.answer.reset();
  s.requested.clear();
}

}  // namespace engine
