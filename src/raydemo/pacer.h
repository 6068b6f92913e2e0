// The program's own clock for frames, where the display does not pace them.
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

} // namespace raydemo
