#pragma once
// The one optional object an event carries. Listeners ask for the type their event carries and
// get nullptr when the payload is empty or of another type. Text literals are kept as std::string.

#include <any>
#include <concepts>
#include <cstddef>
#include <string>
#include <type_traits>

class EventPayload {
 public:
  EventPayload() = default;
  EventPayload(std::nullptr_t) {}  // NOLINT: a null payload reads naturally at the call site
  EventPayload(const char* text) {  // NOLINT
    if (text) value_ = std::string(text);
  }
  template <class T>
    requires(!std::same_as<std::decay_t<T>, EventPayload> && !std::same_as<std::decay_t<T>, std::nullptr_t> &&
             !std::same_as<std::decay_t<T>, const char*> && !std::same_as<std::decay_t<T>, char*>)
  EventPayload(T&& value) : value_(std::forward<T>(value)) {}  // NOLINT

  bool HasValue() const { return value_.has_value(); }
  template <class T>
  bool Is() const {
    return Get<T>() != nullptr;
  }
  template <class T>
  const T* Get() const {
    return std::any_cast<T>(&value_);
  }

 private:
  std::any value_;
};
