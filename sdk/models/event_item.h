#pragma once
// One analytics event: its name and its parameters in order.

#include <optional>
#include <string>
#include <vector>

#include "sdk/models/parameter.h"

namespace qev {

class EventItem {
 public:
  EventItem() = default;
  explicit EventItem(std::string eventName) : eventName_(std::move(eventName)), parameters(std::vector<Parameter>{}) {}
  // The given list replaces the empty one, also when absent.
  EventItem(std::string eventName, std::optional<std::vector<Parameter>> parameterList)
      : eventName_(std::move(eventName)), parameters(std::move(parameterList)) {}

  const std::string& eventName() const { return eventName_; }
  // Appends at the end (an absent list starts empty).
  void AddParameter(Parameter parameter);

  friend bool operator==(const EventItem&, const EventItem&) = default;

 private:
  std::string eventName_;

 public:
  std::optional<std::vector<Parameter>> parameters = std::vector<Parameter>{};
};

}  // namespace qev
