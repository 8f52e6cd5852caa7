#include "sdk/models/event_item.h"

#include <charconv>

namespace qev {

std::string Parameter::Text(double number) {
  char text[64];
  auto result = std::to_chars(text, text + sizeof text, number, std::chars_format::general, 15);
  return std::string(text, result.ptr);
}

void EventItem::AddParameter(Parameter parameter) {
  if (!parameters) parameters.emplace();
  // Events carry a handful of parameters: room for them at once, not a regrowth per addition.
  constexpr std::size_t kUsualParameters = 8;
  if (parameters->capacity() == 0) parameters->reserve(kUsualParameters);
  parameters->push_back(std::move(parameter));
}

}  // namespace qev
