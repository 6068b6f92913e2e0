/*
 * Paces frames against a running deadline, and judges from the first flips whether flipping itself
 * waits.
 */
#include "pacer.h"

namespace raydemo {

PACER pacer_for(int frames_per_second) {
    PACER pacer;
    pacer.period_ns = 1000000000LL / frames_per_second;
    return pacer;
}

std::int64_t time_to_next_frame(PACER* p, std::int64_t now_ns) {
    if (!p->started) {
        p->started = true;
        p->next_ns = now_ns;
    }
    // Counting from the old deadline keeps lateness from adding up: with a period of 20, a call 5
    // late gets 15.
    p->next_ns += p->period_ns;
    if (p->next_ns - now_ns > p->period_ns)
        p->next_ns = now_ns + p->period_ns;                       // the clock went back
    if (now_ns - p->next_ns >= p->period_ns) p->next_ns = now_ns; // a stall
    return p->next_ns > now_ns ? p->next_ns - now_ns : 0;
}

void watch_flip(FLIP_WATCH* watch, std::int64_t now_ns) {
    constexpr int kWatched = 30;
    constexpr std::int64_t kWatchedNs = 100000000;
    if (watch->flips++ == 0) watch->first_ns = now_ns;
    // Judged once, on flip 30: 29 gaps in under 100 ms clear the flag.
    if (watch->flips == kWatched && now_ns - watch->first_ns < kWatchedNs) watch->waits = false;
}

} // namespace raydemo
