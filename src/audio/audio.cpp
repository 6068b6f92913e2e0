#include "audio.h"

namespace raydemo {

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

} // namespace raydemo
