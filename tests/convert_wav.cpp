// Writes SDL 1.2's own conversion of a WAV file to the demo's device format, by SDL's loader and
// converter and nothing else, for holding what a program plays to it: into a file, or as the
// digest of the conversion played again and again until BYTES bytes have been played.
// usage: convert-wav IN.wav OUT | convert-wav --looped-digest IN.wav BYTES
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fnv1a.h"

int main(int argc, char** argv) {
    const bool looped = argc == 4 && std::strcmp(argv[1], "--looped-digest") == 0;
    if (argc != 3 && !looped) {
        std::fprintf(stderr, "usage: convert-wav IN.wav OUT | convert-wav --looped-digest IN.wav "
                             "BYTES\n");
        return 2;
    }
    if (looped) ++argv;
    SDL_AudioSpec format;
    Uint8* wav = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(argv[1], &format, &wav, &length)) {
        std::fprintf(stderr, "convert-wav: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, format.format, format.channels, format.freq, AUDIO_S16LSB, 2,
                          22050) < 0) {
        std::fprintf(stderr, "convert-wav: %s: %s\n", argv[1], SDL_GetError());
        return 1;
    }
    cvt.buf = static_cast<Uint8*>(std::malloc(length * cvt.len_mult));
    std::memcpy(cvt.buf, wav, length);
    cvt.len = static_cast<int>(length);
    SDL_ConvertAudio(&cvt);
    SDL_FreeWAV(wav);
    if (looped) {
        const unsigned long long bytes = std::strtoull(argv[2], nullptr, 10);
        std::uint64_t hash = raydemo::kFnv1aStart;
        for (unsigned long long played = 0; played < bytes && cvt.len_cvt > 0;) {
            const unsigned long long take =
                std::min<unsigned long long>(cvt.len_cvt, bytes - played);
            hash = raydemo::fnv1a(hash, cvt.buf, take);
            played += take;
        }
        std::printf("%s\n", raydemo::digest_text(hash).c_str());
        std::free(cvt.buf);
        return 0;
    }
    FILE* out = std::fopen(argv[2], "wb");
    const bool written = out && std::fwrite(cvt.buf, 1, cvt.len_cvt, out) == size_t(cvt.len_cvt);
    std::free(cvt.buf);
    if (!out || std::fclose(out) != 0 || !written) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
