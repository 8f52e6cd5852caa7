// The game: oneline_game [--headless] [--frames N] [--input FILE] [--screenshot FILE [--screenshot-at N]]
//                        [--data DIR] [--scene NAME] [--backend URL]

#include "app/game/game_profile.h"

// No SDL_Quit at the end: it unloads the X libraries, whose allocations then read as leaks; the
// process end releases everything.
int main(int argc, char** argv) { return app::RunMain(app::GameProfile(), argc, argv); }
