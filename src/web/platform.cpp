#include "platform.h"

namespace raydemo {

// Threads on the web need SharedArrayBuffer, which needs the page served with headers that
// isolate it; the page is meant for any static server.
int usable_cores() { return 1; }

// The web's SDL copies a surface to its canvas when it is unlocked, so every surface is locked,
// whatever SDL_MUSTLOCK says.
bool must_lock(SDL_Surface* /*surface*/) { return true; }

} // namespace raydemo
