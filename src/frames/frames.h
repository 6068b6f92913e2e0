// What the capture tool and the web build's digest program share: the frames of a run drawn as the
// demo draws them, and the line that gives a frame's digest; and a file written whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fast_frame.h"
#include "frame_digest.h"
#include "pixels.h"

namespace raydemo {

// Draws frames 1 to `last` of a run, from the start, as the demo draws them, into `target`, with
// the variant's kernels on up to `threads` threads; calls drawn(frame) after each, and stops
// after a frame for which it returns false. Every frame is drawn, since each one's rays start from
// the last one's. Returns false, saying so after `program` on standard error, if it cannot draw at
// all, and otherwise what the last call of `drawn` returned.
bool draw_frames(const char* program, const FAST_KERNELS& variant, int threads, int last,
                 FRAME_TARGET target, const std::function<bool(int frame)>& drawn);

// Writes `bytes` as the file at `path`, whole or not at all: under a name of its own beside it
// first (PATH.part), which takes the file's name only once every byte is written. Where it
// cannot, returns false with the reason in `why`, and leaves no file of its making behind.
bool write_whole_file(const std::string& path, const std::vector<unsigned char>& bytes,
                      std::string* why);

// Prints "frame N <digest>" for the frame in `target`, as the tests compare it.
void print_frame_digest(int frame, FRAME_TARGET target);

} // namespace raydemo
