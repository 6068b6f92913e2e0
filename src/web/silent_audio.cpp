#include <cstring>

#include "audio.h"

namespace raydemo {

// The web's SDL hands the callback the buffer it filled last time, not silence, and has no
// SDL_MixAudio to mix with; nor can a sound be loaded there (no PlaySoundA), so the slot stays
// empty and the stream silent.
void mixaudio(void* /*userdata*/, Uint8* stream, int length) { std::memset(stream, 0, length); }

} // namespace raydemo
