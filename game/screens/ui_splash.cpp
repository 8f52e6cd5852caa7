/*
 * Registers UISplash with the engine; the class adds no behaviour.
 */
#include "game/screens/ui_splash.h"

#include "engine/core/registry.h"

ENGINE_COMPONENT(UISplash);
