// The playback slot and the audio device, for the audio tests.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "audio.h"

namespace raydemo {

// Frees the slot's sound and leaves the slot empty, as at start-up.
inline void empty_slot() {
    std::free(sounds.data);
    sounds.data = nullptr;
    sounds.dpos = 0;
    sounds.dlen = 0;
}

// Starts SDL's audio and opens the device as the demo does, paused, on SDL's disk driver, which
// calls back every `delay_ms` milliseconds and writes what it plays nowhere. False where SDL
// cannot start.
bool open_disk_device(int delay_ms);

// What the callback has handed SDL to mix: the bytes of every call of SDL_MixAudio since the last
// forget_mixed(), in order, and each call's length. Recorded by a wrapper of SDL_MixAudio that a
// test program links in (mixed_bytes.cpp), so it does not depend on what an audio driver makes
// of the stream.
struct MIXED {
    std::vector<Uint8> bytes;
    std::vector<Uint32> lengths;
};
MIXED mixed_so_far();
void forget_mixed();

// The roads by which a file's bytes can reach PlaySoundA: a file, a FIFO or a pipe, the last two
// not seekable, and fed by a thread of their own as the reader takes the bytes.
enum ROAD { kFile, kFifo, kPipe };
const char* road_name(ROAD road);

// Calls `load` with a path in `dir` from which `bytes` can be read by the road.
void load_through(ROAD road, const std::string& dir, const std::vector<Uint8>& bytes,
                  const std::function<void(const std::string& path)>& load);

} // namespace raydemo
