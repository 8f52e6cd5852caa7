// The SDK samples: qev_samples [--headless] [--frames N] [--input FILE] [--screenshot FILE [--screenshot-at N]]
//                              [--data DIR] [--scene NAME] [--backend URL]

#include "app/samples/samples_profile.h"

// No SDL_Quit at the end: it unloads the X libraries, whose allocations then read as leaks.
int main(int argc, char** argv) { return app::RunMain(app::SamplesProfile(), argc, argv); }
