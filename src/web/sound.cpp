// The page's sound: raydemo's looping sound, the tune from the start, and a WAV file that a person
// picks or drops onto the page in its place, which the page writes into emscripten's file system
// and names to raydemo_play_sound. The page hears how many bytes the callback has written since the
// slot took the sound, and their digest (page.html).
#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "audio.h"
#include "fnv1a.h"
#include "platform.h"

namespace raydemo {

namespace {

void (*mix)(void* userdata, Uint8* stream, int length) = nullptr;

// The bytes written since the slot took the sound, and their digest; nothing is counted until the
// slot holds a sound.
bool counting = false;
std::uint64_t written = 0;
std::uint64_t digest = kFnv1aStart;

// The web's SDL hands the callback the buffer that it filled last time, where SDL 1.2 hands it
// silence, which the program's callback adds the sound to: so the stream is made silent first.
// The page hears of every callback, whose buffer is 23 ms of sound.
void mix_for_the_page(void* userdata, Uint8* stream, int length) {
    if (!counting && sounds.data) {
        counting = true;
        EM_ASM({ Module.soundTaken(1, UTF8ToString($0)); }, digest_text(digest).c_str());
    }
    std::memset(stream, 0, length);
    mix(userdata, stream, length);
    if (!counting) return;
    digest = fnv1a(digest, stream, length);
    written += length;
    EM_ASM({ Module.soundMixed($0, UTF8ToString($1)); }, double(written),
           digest_text(digest).c_str());
}

} // namespace

bool open_platform_audio(void (*program_mix)(void* userdata, Uint8* stream, int length)) {
    mix = program_mix;
    return open_audio_device(mix_for_the_page);
}

void start_loading_sound(const char* path) { replace_sound(path); }

void abandon_sound_load() {}

} // namespace raydemo

// A sound in place of the one that plays. The callback runs on this same thread, between the
// page's events. A file that cannot be loaded leaves the sound that plays, and its count, as
// they were.
extern "C" EMSCRIPTEN_KEEPALIVE void raydemo_play_sound(char* path) {
    using namespace raydemo;
    const bool taken = replace_sound(path);
    if (taken) {
        counting = true;
        written = 0;
        digest = kFnv1aStart;
    }
    EM_ASM({ Module.soundTaken($0, UTF8ToString($1)); }, int(taken), digest_text(digest).c_str());
}
