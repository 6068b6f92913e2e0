#include "audio.h"

#include <cstring>

SOUND_SLOT sounds;

void init_audio() {
    SDL_AudioSpec format = {};
    format.freq = kAudioRate;
    format.format = kAudioFormat;
    format.channels = kAudioChannels;
    format.samples = kAudioFrames;
    format.callback = mixaudio;
    format.userdata = nullptr;
    // With no obtained format SDL converts to the hardware itself, so the callback always sees
    // exactly this format.
    SDL_OpenAudio(&format, nullptr);
}

void mixaudio(void* /*userdata*/, Uint8* stream, int length) {
#if defined(__EMSCRIPTEN__)
    // The web's SDL hands the callback the buffer it filled last time, not silence, and has no
    // SDL_MixAudio to mix with; nor can a sound be loaded there (no PlaySoundA), so the slot stays
    // empty and the stream silent.
    std::memset(stream, 0, length);
#else
    Uint32 position = sounds.dpos;
    Uint32 remaining = sounds.dlen - position;
    Uint32 amount =
        static_cast<Uint32>(length) < remaining ? static_cast<Uint32>(length) : remaining;
    // The stream arrives silent, so whatever is not mixed here stays silent.
    SDL_MixAudio(stream, sounds.data + position, amount, SDL_MIX_MAXVOLUME);
    sounds.dpos = position + amount;
#endif
}
