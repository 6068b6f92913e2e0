// How raydemo paces its frames: by the display, where flips wait for its refresh, or else by its
// own clock.
#pragma once

#include <cstdint>

namespace raydemo {

// Every frame has a deadline, a whole number of periods after the first, so that the rate does
// not drift with the time that each frame takes. A frame shown late by less than a period keeps
// to the deadlines; one later than that, after a stall, starts them afresh from now rather than
// hurrying to catch up. A clock that goes back never makes it wait longer than a period.
struct PACER {
    std::int64_t period_ns = 0;
    std::int64_t next_ns = 0; // the next frame's deadline
    bool started = false;
};

PACER pacer_for(int frames_per_second);

// Given the time at which a frame has been shown, how long to sleep before the next one starts:
// until its deadline, or not at all where that has passed.
std::int64_t time_to_next_frame(PACER* pacer, std::int64_t now_ns);

// Whether flips wait for the display, as sdl12-compat's do where asked to and the display has a
// refresh: believed until the first 30 flips have come back in less than 100 ms, as flips that do
// not wait do, where 30 refreshes take a quarter of a second and more.
struct FLIP_WATCH {
    bool waits = false;
    int flips = 0;
    std::int64_t first_ns = 0;
};

// Counts a flip that came back at `now_ns`.
void watch_flip(FLIP_WATCH* watch, std::int64_t now_ns);

} // namespace raydemo
