/*
 * Times frames to settle how many threads draw the next one. threads_for_next_frame judges a frame
 * by the gap before it and returns a count; frame_drawn books the time under that count, relying
 * on the flags the former has just set. Between trials the times fill a ring, until a countdown or
 * a marked slowdown starts a trial of a neighbouring count, which end_trial closes.
 */
#include "thread_choice.h"

#include <algorithm>

namespace raydemo {

THREAD_CHOICE thread_choice_for(int most) {
    THREAD_CHOICE choice;
    choice.choices = 0;
    // Halving reaches 1 within the counts kept.
    for (int count = std::clamp(most, 1, 1 << (kMostThreadCounts - 1));; count /= 2) {
        // For example, 12 threads give 12, 6, 3, 1.
        choice.counts[choice.choices++] = count;
        if (count == 1) break;
    }
    choice.trial_interval = choice.frames_to_trial = kFirstTrialInterval;
    return choice;
}

int threads_for_next_frame(THREAD_CHOICE* c, double gap_ms) {
    const int alone = c->choices - 1;
    const double one_thread_ms = c->typical_ms[alone] > 0
                                     ? c->typical_ms[alone]
                                     : c->typical_ms[c->current] * c->counts[c->current];
    const double far = kFarApart * one_thread_ms;
    // Needs two far gaps in a row, so it must read the old gap before that is overwritten below; a
    // running trial is not interrupted.
    c->alone_for_the_gap = c->trying < 0 && gap_ms > far && c->gap_ms > far;
    // After a gap of 16 ms, one of 10 counts and one of 40 does not, as 40 exceeds 2 * 16.
    c->frame_counts = (gap_ms < kBackToBackMs && c->gap_ms < kBackToBackMs) ||
                      (gap_ms < 2 * c->gap_ms && c->gap_ms < 2 * gap_ms);
    c->gap_ms = gap_ms;
    if (c->alone_for_the_gap) return 1;
    return c->counts[c->trying >= 0 ? c->trying : c->current];
}

namespace {

// Ends a trial: takes the count tried where its frames were faster enough, and otherwise waits
// longer for the next trial.
void end_trial(THREAD_CHOICE* c) {
    const int tried = c->trying;
    c->trying = -1;
    c->typical_ms[tried] = c->trial_ms / (kTrialFrames - 1);
    // Counts lie most first, so a greater index has fewer threads.
    const double bar =
        c->typical_ms[c->current] * (tried > c->current ? kFewerThreadsLoss : kMoreThreadsGain);
    // With the current count at 0.100 ms, fewer threads win below 0.105, more only below 0.095.
    if (c->typical_ms[tried] < bar) {
        c->current = tried;
        // Empties the ring, so that times of the old count do not enter the new one's mean.
        c->recent = 0;
        c->trial_interval = kFirstTrialInterval;
    } else {
        c->trial_interval = std::min(2 * c->trial_interval, kLongestTrialInterval);
    }
    c->frames_to_trial = std::max(c->trial_interval, kRecentFrames);
    // Moves the yardstick even when the count stays, so a lasting slowdown does not call for trial
    // after trial.
    c->kept_ms = c->typical_ms[c->current];
}

// The count next to the current one, fewer and more threads in turn where both are there.
int neighbour_to_try(THREAD_CHOICE* c) {
    const bool more = c->current > 0, fewer = c->current + 1 < c->choices;
    const bool take_more = more && (!fewer || c->try_more_next);
    c->try_more_next = !take_more;
    return take_more ? c->current - 1 : c->current + 1;
}

} // namespace

void frame_drawn(THREAD_CHOICE* c, double ms) {
    if (c->choices == 1 || !c->frame_counts) return;
    if (c->alone_for_the_gap) {
        double& alone = c->typical_ms[c->choices - 1];
        alone = alone > 0 ? alone + (ms - alone) / 8 : ms;
        return;
    }
    if (c->trying >= 0) {
        if (++c->trial_frames > 1) c->trial_ms += ms;
        if (c->trial_frames == kTrialFrames) end_trial(c);
        return;
    }
    // `recent` runs on past the ring's size, so the remainder picks the oldest entry to overwrite.
    c->recent_ms[c->recent++ % kRecentFrames] = ms;
    const int held = std::min(c->recent, kRecentFrames);
    double sum = 0;
    for (int k = 0; k < held; ++k)
        sum += c->recent_ms[k];
    double& typical = c->typical_ms[c->current];
    typical = sum / held;
    if (c->kept_ms == 0) c->kept_ms = typical;
    const bool much_slower = held == kRecentFrames && typical > kSlowerAtOnce * c->kept_ms;
    if (--c->frames_to_trial > 0 && !much_slower) return;
    c->trying = neighbour_to_try(c);
    c->trial_frames = 0;
    c->trial_ms = 0;
}

} // namespace raydemo
