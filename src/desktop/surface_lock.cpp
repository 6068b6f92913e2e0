/*
 * Asks SDL's own macro whether a surface needs locking.
 */
#include "platform.h"

namespace raydemo {

bool must_lock(SDL_Surface* surface) { return SDL_MUSTLOCK(surface); }

} // namespace raydemo
