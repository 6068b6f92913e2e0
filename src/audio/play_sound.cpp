#include "audio.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "wav_check.h"

namespace raydemo {

namespace {

// Converts a loaded WAV into a new buffer in the device format. On failure returns false with
// nothing allocated and `why` saying what went wrong.
bool convert_to_device_format(const SDL_AudioSpec& wav_format, const Uint8* wav, Uint32 wav_length,
                              SDL_AudioCVT* cvt, const char** why) {
    SDL_ClearError();
    if (SDL_BuildAudioCVT(cvt, wav_format.format, wav_format.channels, wav_format.freq,
                          kAudioFormat, kAudioChannels, kAudioRate) < 0) {
        // SDL 1.2.15 gives no reason for channel counts it cannot convert.
        *why = *SDL_GetError() ? SDL_GetError()
                               : "SDL 1.2 cannot change the rate of sound with this many channels";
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

// Reads the file at `path`, as SDL opens it, into `file`, as far as the loader would read it
// (wav_length_read): a file that is no WAV ends after its header, and a stream without an end
// after the data chunk. Returns why it cannot, or null. More than INT_MAX bytes are refused
// before they are read: SDL 1.2's streams and its converter count bytes in an int.
const char* read_what_the_loader_reads(const char* path, std::vector<Uint8>* file) {
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    if (!stream) return SDL_GetError();
    // SDL reports a failed read only through its error text.
    SDL_ClearError();
    const char* problem = nullptr;
    Uint8 block[1 << 16];
    for (std::size_t wanted = wav_length_read(file->data(), 0); file->size() < wanted;
         wanted = wav_length_read(file->data(), file->size())) {
        if (wanted > INT_MAX) {
            problem = "file too large";
            break;
        }
        const std::size_t ask = std::min(sizeof block, wanted - file->size());
        const int got = SDL_RWread(stream, block, 1, static_cast<int>(ask));
        if (got <= 0) break; // the end of the file, or a failure that SDL's error tells
        file->insert(file->end(), block, block + got);
    }
    if (!problem && *SDL_GetError()) problem = SDL_GetError();
    SDL_RWclose(stream);
    return problem;
}

// Loads the WAV file at `path`, converted to the device format, into `cvt`; where it cannot, says
// why in one line on standard error and returns false, with nothing allocated.
bool load_converted(const char* path, SDL_AudioCVT* cvt) {
    // The file is read once and both checked and loaded from memory: so a pipe loads like a file,
    // and the bytes checked are the bytes loaded.
    std::vector<Uint8> file;
    const char* problem = read_what_the_loader_reads(path, &file);
    if (!problem) problem = wav_problem(file.data(), file.size());
    if (problem) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path, problem);
        return false;
    }
    SDL_AudioSpec wav_format;
    Uint8* wav = nullptr;
    Uint32 wav_length = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    if (!SDL_LoadWAV_RW(stream, 1, &wav_format, &wav, &wav_length)) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path, SDL_GetError());
        return false;
    }
    file = std::vector<Uint8>();
    const char* why = nullptr;
    bool converted = convert_to_device_format(wav_format, wav, wav_length, cvt, &why);
    SDL_FreeWAV(wav);
    if (!converted) std::fprintf(stderr, "Couldn't convert %s: %s\n", path, why);
    return converted;
}

// Puts the converted sound into the slot, to play from its first byte with the next callback,
// and returns the buffer that the slot held.
Uint8* take_into_the_slot(const SDL_AudioCVT& cvt) {
    SDL_LockAudio();
    Uint8* before = sounds.data;
    sounds.dpos = 0;
    sounds.data = cvt.buf;
    sounds.dlen = static_cast<Uint32>(cvt.len_cvt);
    SDL_UnlockAudio();
    return before;
}

} // namespace

void PlaySoundA(char* path) {
    if (sounds.dpos != sounds.dlen) return; // still playing: the request is dropped
    SDL_AudioCVT cvt;
    if (!load_converted(path, &cvt)) return;
    // The slot is free, and the callback never touches a free slot's bytes, so the old buffer
    // can go before the lock is taken.
    std::free(sounds.data);
    take_into_the_slot(cvt);
}

bool replace_sound(const char* path) {
    SDL_AudioCVT cvt;
    if (!load_converted(path, &cvt)) return false;
    // Once the slot holds the new sound, the callback never reads the old one again.
    std::free(take_into_the_slot(cvt));
    return true;
}

} // namespace raydemo
