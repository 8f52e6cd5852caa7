#pragma once
// Component types by name, for data files: ENGINE_COMPONENT(Type) in the type's .cpp registers it
// (link the library whole, oneline_link_whole, so the registration is kept).

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class Component;

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;

  template <class T>
  static bool Register(std::string name) {
    return RegisterFactory(std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); });
  }
  static bool RegisterFactory(std::string name, std::type_index type, Factory factory);
  static std::unique_ptr<Component> Create(std::string_view name);
  static bool Has(std::string_view name);
  // The registered name of a type, or "" when it has none.
  static std::string_view NameOf(std::type_index type);
};

}  // namespace engine

#define ENGINE_COMPONENT_CONCAT_(a, b) a##b
#define ENGINE_COMPONENT_CONCAT(a, b) ENGINE_COMPONENT_CONCAT_(a, b)
// Registers `Type` under the name `Name` (a string).
#define ENGINE_COMPONENT_AS(Type, Name) \
  static const bool ENGINE_COMPONENT_CONCAT(engine_component_registered_, __COUNTER__) = ::engine::ComponentRegistry::Register<Type>(Name)
// Registers `Type` under its own (unqualified) name.
#define ENGINE_COMPONENT(Type) ENGINE_COMPONENT_AS(Type, #Type)
