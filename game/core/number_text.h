#pragma once
// Numbers as the game's log lines and analytics parameters show them: the shortest text that
// reads back as the same value ("12.5", "0.1", "3").

#include <charconv>
#include <string>

inline std::string NumberText(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return std::to_string(value);
  return std::string(buffer, end);
}
