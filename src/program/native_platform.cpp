// What the desktop and Windows do alike (platform.h), where the web page does its own.
#include "audio.h"
#include "platform.h"

namespace raydemo {

void open_platform_audio(void (*mix)(void* userdata, Uint8* stream, int length)) {
    open_audio_device(mix);
}

bool must_lock(SDL_Surface* surface) { return SDL_MUSTLOCK(surface); }

} // namespace raydemo
