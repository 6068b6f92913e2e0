// Writes SDL 1.2's own conversion of a WAV file to the demo's device format, by SDL's loader and
// converter and nothing else, for holding what a program plays to it.
// usage: convert-wav IN.wav OUT
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: convert-wav IN.wav OUT\n");
        return 2;
    }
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
    FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(cvt.buf, 1, cvt.len_cvt, out) != size_t(cvt.len_cvt) ||
        std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
