/*
 * Pairs a counter's name with its signed 64-bit count, which is 0 in a default-built item.
 */
#pragma once
// One counter of the counter log.

#include <cstdint>
#include <string>

#include "sdk/base/serializable_object.h"

namespace qev {

class CounterItem : public SerializableObject<CounterItem> {
 public:
  CounterItem() = default;
  CounterItem(std::string name, std::int64_t count) : paramterName(std::move(name)), value(count) {}

  std::string paramterName;
  std::int64_t value = 0;

  ENGINE_JSON_FIELDS(paramterName, value)
};

}  // namespace qev
