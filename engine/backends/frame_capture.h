#pragma once
// Reading back what a renderer drew into its current viewport: as an SDL surface or a PNG file.

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>

namespace engine::render {

// An RGBA32 copy of the viewport (rows top down); nullptr with `error` set on failure.
SDL_Surface* ReadViewport(SDL_Renderer* renderer, std::string& error);
// False with `error` set when the pixels cannot be read or the file cannot be written.
bool SaveViewportPng(SDL_Renderer* renderer, const std::filesystem::path& file, std::string& error);

}  // namespace engine::render
