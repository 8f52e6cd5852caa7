/*
 * Maps component names to factories and C++ types back to names, so that data files can create
 * components and saved ones can be named.
 */
#include "engine/core/registry.h"

#include <map>
#include <unordered_map>

#include "engine/core/component.h"

namespace engine {
namespace {

struct Tables {
  std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
  std::unordered_map<std::type_index, std::string> names;
};

// A function-local static, built on first call, so registrations made by static initialisers in
// other source files find it ready.
Tables& T() {
  static Tables t;
  return t;
}

}  // namespace

bool ComponentRegistry::RegisterFactory(std::string name, std::type_index type, Factory factory) {
  // Copies the name before the next line moves it away.
  T().names[type] = name;
  T().byName[std::move(name)] = std::move(factory);
  return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = T().byName.find(name);
  if (it == T().byName.end()) return nullptr;
  return it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return T().byName.find(name) != T().byName.end(); }

std::string_view ComponentRegistry::NameOf(std::type_index type) {
  auto it = T().names.find(type);
  return it == T().names.end() ? std::string_view() : std::string_view(it->second);
}

}  // namespace engine
