#pragma once
// Marker of the SDK models that travel as JSON. The request resolver writes any of them with the
// engine's plain-record JSON writer, as the object's own type.

#include <string>

#include "engine/json/json.h"

namespace qev {

class ISerializableObject {
 public:
  virtual ~ISerializableObject() = default;
  virtual std::string ToJsonText() const = 0;

 protected:
  ISerializableObject() = default;
  ISerializableObject(const ISerializableObject&) = default;
  ISerializableObject(ISerializableObject&&) = default;
  ISerializableObject& operator=(const ISerializableObject&) = default;
  ISerializableObject& operator=(ISerializableObject&&) = default;
};

// Base of a model with a field list: supplies ToJsonText for the derived type.
template <class Derived>
class SerializableObject : public ISerializableObject {
 public:
  std::string ToJsonText() const override { return engine::json::ToJson(static_cast<const Derived&>(*this)); }
};

}  // namespace qev
