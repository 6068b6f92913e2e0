#include "audio.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "wav_check.h"

namespace raydemo {

namespace {

// The text of an error SDL gave, with the system's reason where it has one that SDL's leaves out.
std::string sdl_error_with(int system_error) {
    std::string text = SDL_GetError();
    if (system_error) text += std::string(": ") + std::strerror(system_error);
    return text;
}

// Why the C library cannot open the file either, as its errno, where SDL's own opening leaves
// none, as on Windows, where SDL opens files with the system's calls.
int why_it_cannot_be_opened(const char* path) {
    errno = 0;
    if (std::FILE* file = std::fopen(path, "rb")) {
        std::fclose(file);
        return 0;
    }
    return errno;
}

// Why a file whose chunks claim `wanted` bytes cannot be loaded: a file too short for them is cut
// off, and one long enough, or a stream, holds more than SDL 1.2 counts in an int. SDL 1.2's own
// streams cannot tell the size of a file beyond 2 GB.
std::string claimed_too_much(const char* path, std::size_t wanted) {
    std::error_code failed;
    const std::uintmax_t size = std::filesystem::is_regular_file(path, failed)
                                    ? std::filesystem::file_size(path, failed)
                                    : std::uintmax_t(-1);
    const std::string claimed = "its chunks claim " + std::to_string(wanted) + " bytes";
    if (!failed && size < wanted)
        return "truncated WAVE file: " + claimed + ", and it holds " + std::to_string(size);
    return claimed + ", more than SDL 1.2 can load (" + std::to_string(INT_MAX) + ")";
}

// A file's bytes in memory, where they may not fit: memory that cannot be had is said, as a
// failure to load, where the standard containers would end the program.
struct FILE_BYTES {
    Uint8* data = nullptr;
    std::size_t size = 0, room = 0;

    FILE_BYTES() = default;
    FILE_BYTES(const FILE_BYTES&) = delete;
    FILE_BYTES& operator=(const FILE_BYTES&) = delete;
    ~FILE_BYTES() { release(); }

    bool append(const Uint8* bytes, std::size_t count) {
        if (size + count > room) {
            std::size_t wanted = std::max({room * 2, size + count, std::size_t(1) << 16});
            Uint8* more = static_cast<Uint8*>(std::realloc(data, wanted));
            if (!more) more = static_cast<Uint8*>(std::realloc(data, wanted = size + count));
            if (!more) return false;
            data = more, room = wanted;
        }
        std::memcpy(data + size, bytes, count);
        size += count;
        return true;
    }

    void release() {
        std::free(data);
        data = nullptr, size = room = 0;
    }
};

// Reads the file at `path`, as SDL opens it, into `file`, as far as the loader would read it
// (wav_length_read): a file that is no WAV ends after its header, and a stream without an end
// after the data chunk. Returns why it cannot, or an empty text. More than INT_MAX bytes are
// refused before they are read: SDL 1.2's streams and its converter count bytes in an int.
std::string read_what_the_loader_reads(const char* path, FILE_BYTES* file) {
    errno = 0;
    SDL_RWops* stream = SDL_RWFromFile(path, "rb");
    if (!stream) return sdl_error_with(errno ? errno : why_it_cannot_be_opened(path));
    const WAV_LOADER loader = on_sdl12_compat() ? kSdl2Loader : kClassicLoader;
    // SDL reports a failed read only through its error text.
    SDL_ClearError();
    std::string problem;
    Uint8 block[1 << 16];
    for (std::size_t wanted = wav_length_read(file->data, 0, loader); file->size < wanted;
         wanted = wav_length_read(file->data, file->size, loader)) {
        if (wanted > INT_MAX) {
            problem = claimed_too_much(path, wanted);
            break;
        }
        const std::size_t ask = std::min(sizeof block, wanted - file->size);
        errno = 0;
        const int got = SDL_RWread(stream, block, 1, static_cast<int>(ask));
        if (got <= 0) {
            // The end of the file, or a failure that SDL's error tells.
            if (*SDL_GetError()) problem = sdl_error_with(errno);
            break;
        }
        if (!file->append(block, static_cast<std::size_t>(got))) {
            problem = "out of memory, " + std::to_string(file->size) + " bytes into the file";
            break;
        }
    }
    SDL_RWclose(stream);
    return problem;
}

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
    // An empty sound may come with no buffer at all.
    if (wav_length) std::memcpy(cvt->buf, wav, wav_length);
    cvt->len = static_cast<int>(wav_length);
    if (SDL_ConvertAudio(cvt) < 0) {
        *why = SDL_GetError();
        std::free(cvt->buf);
        return false;
    }
    return true;
}

} // namespace

bool load_sound(const char* path, LOADED_SOUND* sound) {
    // The file is read once and both checked and loaded from memory: so a pipe loads like a file,
    // and the bytes checked are the bytes loaded. sdl12-compat's loader and converter are SDL 2's,
    // which take what would hurt the classic one, and give their own reasons for what they refuse.
    FILE_BYTES file;
    std::string problem = read_what_the_loader_reads(path, &file);
    if (problem.empty() && !on_sdl12_compat()) {
        if (const char* hurts = wav_problem(file.data, file.size)) problem = hurts;
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path, problem.c_str());
        return false;
    }
    SDL_AudioSpec wav_format;
    Uint8* wav = nullptr;
    Uint32 wav_length = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(file.data, static_cast<int>(file.size));
    if (!SDL_LoadWAV_RW(stream, 1, &wav_format, &wav, &wav_length)) {
        std::fprintf(stderr, "Couldn't load %s: %s\n", path, SDL_GetError());
        return false;
    }
    file.release();
    const char* why = nullptr;
    SDL_AudioCVT cvt;
    bool converted = convert_to_device_format(wav_format, wav, wav_length, &cvt, &why);
    SDL_FreeWAV(wav);
    if (!converted) {
        std::fprintf(stderr, "Couldn't convert %s: %s\n", path, why);
        return false;
    }
    *sound = {cvt.buf, static_cast<Uint32>(cvt.len_cvt)};
    return true;
}

namespace {

// Puts the converted sound into the slot, to play from its first byte with the next callback,
// and returns the buffer that the slot held.
Uint8* take_into_the_slot(LOADED_SOUND sound) {
    SDL_LockAudio();
    Uint8* before = sounds.data;
    sounds.dpos = 0;
    sounds.data = sound.data;
    sounds.dlen = sound.length;
    SDL_UnlockAudio();
    return before;
}

} // namespace

void PlaySoundA(char* path) {
    if (sounds.dpos != sounds.dlen) return; // still playing: the request is dropped
    LOADED_SOUND sound;
    if (!load_sound(path, &sound)) return;
    // The slot is free, and the callback never touches a free slot's bytes, so the old buffer
    // can go before the lock is taken.
    std::free(sounds.data);
    take_into_the_slot(sound);
}

void take_sound(LOADED_SOUND sound) {
    // Once the slot holds the new sound, the callback never reads the old one again.
    std::free(take_into_the_slot(sound));
}

bool replace_sound(const char* path) {
    LOADED_SOUND sound;
    if (!load_sound(path, &sound)) return false;
    take_sound(sound);
    return true;
}

} // namespace raydemo
