#include "platform.h"

namespace raydemo {

// The web's SDL copies a surface to its canvas when it is unlocked, so every surface is locked,
// whatever SDL_MUSTLOCK says.
bool must_lock(SDL_Surface* /*surface*/) { return true; }

} // namespace raydemo
