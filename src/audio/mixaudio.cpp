#include "audio.h"

namespace raydemo {

void mixaudio(void* /*userdata*/, Uint8* stream, int length) {
    Uint32 position = sounds.dpos;
    Uint32 remaining = sounds.dlen - position;
    Uint32 amount =
        static_cast<Uint32>(length) < remaining ? static_cast<Uint32>(length) : remaining;
    // The stream arrives silent, so whatever is not mixed here stays silent.
    SDL_MixAudio(stream, sounds.data + position, amount, SDL_MIX_MAXVOLUME);
    sounds.dpos = position + amount;
}

} // namespace raydemo
