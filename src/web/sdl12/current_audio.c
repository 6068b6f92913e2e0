/* SDL 1.2's mixer asks its audio core for the format of the stream, and mixes in signed 16-bit
 * samples, the device's, where there is no core, as on the web, whose audio device is
 * emscripten's. */
#include "SDL_config.h"

#include "SDL_audio.h"
#include "SDL_sysaudio.h"

SDL_AudioDevice* current_audio = NULL;
