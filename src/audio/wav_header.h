// A look at a WAV file's format header before SDL's loader sees it.
#pragma once

#include <SDL.h>

// SDL 1.2's WAV loader and converter trust the format header: a block alignment of 0 divides by
// zero, inconsistent ADPCM block sizes decode past their buffers, and a rate or channel count
// far from the device's overruns the converter's fixed list of filters. This reads the header
// the way the loader will and returns why it must not be loaded, or null when SDL may have it
// (including files it will refuse on its own). The stream is left where it was.
const char* wav_header_problem(SDL_RWops* stream);
