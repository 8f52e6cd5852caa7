#pragma once
// The library name that save files record for the game's own types. Keep it and the type names
// stable: files written by earlier builds are matched by them.

#include <string_view>

inline constexpr std::string_view kGameLibrary = "OneLine, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
