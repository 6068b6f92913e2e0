#include "audio.h"

namespace raydemo {

SOUND_SLOT sounds;

void open_audio_device(void (*callback)(void* userdata, Uint8* stream, int length)) {
    SDL_AudioSpec format = {};
    format.freq = kAudioRate;
    format.format = kAudioFormat;
    format.channels = kAudioChannels;
    format.samples = kAudioFrames;
    format.callback = callback;
    format.userdata = nullptr;
    // With no obtained format SDL converts to the hardware itself, so the callback always sees
    // exactly this format.
    SDL_OpenAudio(&format, nullptr);
}

void init_audio() { open_audio_device(mixaudio); }

} // namespace raydemo
