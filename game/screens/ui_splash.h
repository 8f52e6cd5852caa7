#pragma once
// Marks the splash cover; the game screen switches it off once the data is ready.

#include "engine/core/component.h"

class UISplash : public engine::Component {};
