// A look at a WAV file before SDL 1.2's loader and converter get it.
#pragma once

#include <SDL.h>

#include <cstddef>

namespace raydemo {

// SDL 1.2.15 trusts WAV files. Some make it divide by zero, read what it never allocated or what
// the file does not hold, lose a buffer, or run past the converter's list of ten filters. This
// goes through the file as the loader and the converter will and returns why they must not have
// it, or null: also for files that SDL refuses safely by itself, which it is left to do.
const char* wav_problem(const Uint8* file, std::size_t size);

// The WAV loaders there are: the classic SDL 1.2's, and SDL 2's beneath sdl12-compat, which takes
// many more formats and skips a RIFF chunk's pad byte.
enum WAV_LOADER { kClassicLoader, kSdl2Loader };

// How much of a file the loader reads, given its first `size` bytes: where it would stop, which
// may lie beyond them, and then it would read on. It stops after a header that is not RIFF WAVE,
// at a chunk it refuses, and at the end of the data chunk; a file is needed no further.
std::size_t wav_length_read(const Uint8* file, std::size_t size, WAV_LOADER loader);

} // namespace raydemo
