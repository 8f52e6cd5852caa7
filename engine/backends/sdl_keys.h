#pragma once
// SDL key codes as the engine's key codes.

#include <SDL2/SDL.h>

#include "engine/input/key_code.h"

namespace engine::sdl {

// KeyCode::None for keys the engine does not name.
KeyCode ToKeyCode(SDL_Keycode key);

}  // namespace engine::sdl
