/*
 * Names a singleton's new object, trying the component registry first and the C++ type name
 * second.
 */
#include "game/framework/singleton.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

#include "engine/core/registry.h"

namespace singleton_detail {

std::string ObjectNameOf(const std::type_info& type) {
  std::string_view registered = engine::ComponentRegistry::NameOf(std::type_index(type));
  if (!registered.empty()) return std::string(registered);
  int status = 0;
  // __cxa_demangle allocates with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop namespaces and template arguments: "game::Foo<int>" becomes "Foo".
  if (size_t angle = name.find('<'); angle != std::string::npos) name.erase(angle);
  // Template arguments must be gone by now: in "Foo<game::Bar>" rfind would otherwise match inside
  // them and leave "Bar>".
  if (size_t colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  return name;
}

}  // namespace singleton_detail
