// Preloaded into raydemo by its tests: wraps SDL_MixAudio to append the bytes that the mixing
// callback hands it to the file MIX_LOG, whatever the audio driver then makes of the stream.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

extern "C" void SDL_MixAudio(Uint8* stream, const Uint8* source, Uint32 length, int volume) {
    using Mix = void (*)(Uint8*, const Uint8*, Uint32, int);
    static Mix real_mix = reinterpret_cast<Mix>(dlsym(RTLD_NEXT, "SDL_MixAudio"));
    static FILE* log = [] {
        const char* path = std::getenv("MIX_LOG");
        return path ? std::fopen(path, "ab") : nullptr;
    }();
    if (log && length > 0) {
        std::fwrite(source, 1, length, log);
        std::fflush(log);
    }
    real_mix(stream, source, length, volume);
}
