#include "audio.h"

namespace raydemo {

SOUND_SLOT sounds;

bool open_audio_device(void (*callback)(void* userdata, Uint8* stream, int length)) {
    SDL_AudioSpec format = {};
    format.freq = kAudioRate;
    format.format = kAudioFormat;
    format.channels = kAudioChannels;
    format.samples = kAudioFrames;
    format.callback = callback;
    format.userdata = nullptr;
    // With no obtained format SDL converts to the hardware itself, so the callback always sees
    // exactly this format.
    return SDL_OpenAudio(&format, nullptr) == 0;
}

void init_audio() { open_audio_device(mixaudio); }

bool on_sdl12_compat() { return SDL_Linked_Version()->patch >= 50; }

} // namespace raydemo
