// The page's sound: a WAV file that a person picks or drops onto the page, which the page writes
// into emscripten's file system and names to raydemo_play_sound. PlaySoundA loads it, and the
// device plays it again and again, as raydemo does on the desktop. The page hears how many bytes
// the callback has written since the slot took the sound, and their digest (page.html).
#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "audio.h"
#include "platform.h"

namespace raydemo {

namespace {

// The bytes written since the slot took the sound, and their 64-bit FNV-1a; nothing is counted
// until a sound is given.
bool counting = false;
std::uint64_t written = 0;
std::uint64_t digest = 0;

constexpr std::uint64_t kFnvOffsetBasis = 0xcbf29ce484222325u;
constexpr std::uint64_t kFnvPrime = 0x100000001b3u;

// The web's SDL hands the callback the buffer that it filled last time, where SDL 1.2 hands it
// silence, which mixaudio adds the sound to: so the stream is made silent first. The page hears
// of every callback, whose buffer is 23 ms of sound.
void mix_for_the_page(void* userdata, Uint8* stream, int length) {
    std::memset(stream, 0, length);
    mix_looping(userdata, stream, length);
    if (!counting) return;
    for (int i = 0; i < length; ++i)
        digest = (digest ^ stream[i]) * kFnvPrime;
    written += length;
    EM_ASM({ Module.soundMixed($0, $1, $2); }, double(written), std::uint32_t(digest >> 32),
           std::uint32_t(digest));
}

} // namespace

void open_platform_audio() { open_audio_device(mix_for_the_page); }

} // namespace raydemo

// A sound in place of the one that plays: the slot, which loops its sound, is never free, so its
// sound is played to its end at once, and PlaySoundA then takes the new one, or says on standard
// error why it cannot, leaving the slot free and the stream silent. The callback runs on this
// same thread, between the page's events.
extern "C" EMSCRIPTEN_KEEPALIVE void raydemo_play_sound(char* path) {
    using namespace raydemo;
    SDL_LockAudio();
    sounds.dpos = sounds.dlen;
    SDL_UnlockAudio();
    const Uint8* before = sounds.data;
    PlaySoundA(path);
    counting = sounds.data != before;
    written = 0;
    digest = kFnvOffsetBasis;
    EM_ASM({ Module.soundTaken($0); }, int(counting));
}
