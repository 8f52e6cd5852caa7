#pragma once
// Full type names as the SDK prints them in its error lines ("QEV.Models.LoginResponse").

#include <string>
#include <typeinfo>
#include <vector>

namespace qev {

// Registered names of the SDK's models; other types give their demangled C++ name with "::" as ".".
std::string TypeFullName(const std::type_info& type);

template <class T>
struct TypeFullNameOf {
  static std::string Get() { return TypeFullName(typeid(T)); }
};
template <class T>
struct TypeFullNameOf<std::vector<T>> {
  static std::string Get() { return TypeFullNameOf<T>::Get() + "[]"; }
};

template <class T>
std::string TypeFullNameFor() {
  return TypeFullNameOf<T>::Get();
}

}  // namespace qev
