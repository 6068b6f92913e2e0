// What the callback hands SDL to mix, recorded by a wrapper of SDL_MixAudio (see audio_support.h).
#include <dlfcn.h>

#include <mutex>

#include "audio_support.h"

namespace raydemo {

namespace {

std::mutex mutex;
MIXED mixed;

} // namespace

MIXED mixed_so_far() {
    std::lock_guard<std::mutex> lock(mutex);
    return mixed;
}

void forget_mixed() {
    std::lock_guard<std::mutex> lock(mutex);
    mixed = MIXED();
}

} // namespace raydemo

// Defined in the test program, this is the SDL_MixAudio that the callback calls; it passes the
// call on to SDL's.
extern "C" void SDL_MixAudio(Uint8* stream, const Uint8* sound, Uint32 length, int volume) {
    using namespace raydemo;
    using Mix = void (*)(Uint8*, const Uint8*, Uint32, int);
    static const Mix sdl_mix = reinterpret_cast<Mix>(dlsym(RTLD_NEXT, "SDL_MixAudio"));
    {
        std::lock_guard<std::mutex> lock(mutex);
        mixed.bytes.insert(mixed.bytes.end(), sound, sound + length);
        mixed.lengths.push_back(length);
    }
    sdl_mix(stream, sound, length, volume);
}
