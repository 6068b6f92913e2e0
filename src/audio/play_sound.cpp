#include "audio.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "wav_check.h"

namespace {

// Converts a loaded WAV into a new buffer in the device format. On failure returns false with
// nothing allocated and `why` saying what went wrong.
bool convert_to_device_format(const SDL_AudioSpec& wav_format, const Uint8* wav, Uint32 wav_length,
                              SDL_AudioCVT* cvt, const char** why) {
    if (SDL_BuildAudioCVT(cvt, wav_format.format, wav_format.channels, wav_format.freq,
                          kAudioFormat, kAudioChannels, kAudioRate) < 0) {
        *why = SDL_GetError();
        return false;
    }
    std::uint64_t size = static_cast<std::uint64_t>(wav_length) * cvt->len_mult;
    // The conversion record counts bytes in an int.
    if (cvt->len_mult < 1 || size > INT_MAX) {
        *why = "the converted sound is too large";
        return false;
    }
    cvt->buf = static_cast<Uint8*>(std::malloc(size ? size : 1));
    if (!cvt->buf) {
        *why = "out of memory";
        return false;
    }
    std::memcpy(cvt->buf, wav, wav_length);
    cvt->len = static_cast<int>(wav_length);
    if (SDL_ConvertAudio(cvt) < 0) {
        *why = SDL_GetError();
        std::free(cvt->buf);
        return false;
    }
    return true;
}

// Reads the whole file at `path`, as SDL opens it, into `file`; returns why it cannot, or null. A
// file larger than INT_MAX bytes is refused, before it is read wherever its size is known: SDL
// 1.2's streams and its converter count bytes in an int.
const char* read_whole_file(const char* path, std::vector<Uint8>* file) {
    const char* too_large = "file too large";
    std::error_code no_size;
    std::uintmax_t size = std::filesystem::file_size(path, no_size);
    if (!no_size && size > INT_MAX) return too_large;
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    if (!stream) return SDL_GetError();
    if (!no_size) file->reserve(size);
    // SDL reports a failed read only through its error text.
    SDL_ClearError();
    Uint8 block[1 << 16];
    const char* problem = nullptr;
    for (int got; !problem && (got = SDL_RWread(stream, block, 1, sizeof block)) > 0;) {
        if (file->size() + got > INT_MAX)
            problem = too_large;
        else
            file->insert(file->end(), block, block + got);
    }
    if (!problem && *SDL_GetError()) problem = SDL_GetError();
    SDL_RWclose(stream);
    return problem;
}

} // namespace

void PlaySoundA(char* path) {
    if (sounds.dpos != sounds.dlen) return; // still playing: the request is dropped

    // The file is read once and both checked and loaded from memory: so a pipe loads like a file,
    // and the bytes checked are the bytes loaded.
    std::vector<Uint8> file;
    const char* problem = read_whole_file(path, &file);
    if (!problem) problem = wav_problem(file.data(), file.size());
    if (problem) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path, problem);
        return;
    }
    SDL_AudioSpec wav_format;
    Uint8* wav = nullptr;
    Uint32 wav_length = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!SDL_LoadWAV_RW(stream, 1, &wav_format, &wav, &wav_length)) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path, SDL_GetError());
        return;
    }
    file = std::vector<Uint8>();
    SDL_AudioCVT cvt;
    const char* why = nullptr;
    bool converted = convert_to_device_format(wav_format, wav, wav_length, &cvt, &why);
    SDL_FreeWAV(wav);
    if (!converted) {
        std::fprintf(stderr, "Couldn't convert %s: %s\n", path, why);
        return;
    }

    // The slot is free, and the callback never touches a free slot's bytes, so the old buffer
    // can go before the lock is taken.
    std::free(sounds.data);
    SDL_LockAudio();
    sounds.dpos = 0;
    sounds.data = cvt.buf;
    sounds.dlen = static_cast<Uint32>(cvt.len_cvt);
    SDL_UnlockAudio();
}
