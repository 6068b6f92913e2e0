// How many of its threads the renderer draws a frame with: the count whose frames it has found the
// fastest. More threads draw a frame faster on cores that are free, and slower on cores that other
// work shares, or under a tight quota: a frame waits for its slowest thread, and a thread that the
// system takes its core from holds up the frame for a time slice of milliseconds. So the renderer
// times its frames, now and then draws a few with another count, and keeps the faster one, taking
// fewer threads unless more are clearly faster.
//
// Frames that come far apart, one after another, as a display paces them, are drawn by one thread:
// a frame of a tenth of a millisecond or of a twentieth makes no difference to a picture shown
// every 16, while waking the helpers for each costs the processor more than they save. Only where
// one thread's frame would take a good part of the time between frames do they help.
//
// Frames count only where they come as the one before did, back to back or as far apart: the
// first frames after a pause find the helpers asleep, and time their waking, not their work.
//
// The choice changes who computes a row, never how.
#pragma once

namespace raydemo {

// The counts chosen among: the most threads, then halving down to 1.
constexpr int kMostThreadCounts = 10;
constexpr int kRecentFrames = 16;

struct THREAD_CHOICE {
    int counts[kMostThreadCounts] = {1};
    int choices = 1;
    int current = 0; // the index of the count that frames are drawn with
    // A frame's time on each count, in milliseconds: the current one's the mean of its last
    // kRecentFrames, the others' their last trial's mean; 0 for a count never timed.
    double typical_ms[kMostThreadCounts] = {};
    double recent_ms[kRecentFrames] = {}; // the current count's, a ring
    int recent = 0;                       // how many it holds
    // The trial of another count, and when the next one comes.
    int trying = -1; // its index, or -1 between trials
    int trial_frames = 0;
    double trial_ms = 0;
    int frames_to_trial = 0;
    int trial_interval = 0;
    bool try_more_next = false;
    // The current count's time when it was last chosen or kept: frames much slower than that
    // bring the next trial forward, as when other work comes to the cores.
    double kept_ms = 0;
    // Whether the last frame was drawn by one thread, for the time before it; whether it counts,
    // having come as long after the one before as that one did; and that time.
    bool alone_for_the_gap = false;
    bool frame_counts = true;
    double gap_ms = 0;
};

// A trial draws this many frames, of which the first, whose rows are in other caches, is not
// counted. Trials come after kFirstTrialInterval frames of the count chosen, and half as often
// each time the count is kept, down to one in kLongestTrialInterval frames.
constexpr int kTrialFrames = 5;
constexpr int kFirstTrialInterval = 16;
constexpr int kLongestTrialInterval = 512;

// More threads must be this much faster to be taken; fewer, no more than this much slower.
constexpr double kMoreThreadsGain = 0.95, kFewerThreadsLoss = 1.05;
// Frames this much slower than when their count was kept call for a trial at once: the mean of
// kRecentFrames of them, so that a stall now and then does not.
constexpr double kSlowerAtOnce = 1.5;
// A frame is far from the one before where the time between them is this many times one thread's
// frame: then one thread draws it, where the frame before came as far from its own. A pause alone
// is no pace: the first frame after it is drawn by every thread, the helpers woken for it. Until
// one thread's frame is timed, it is taken to be the current count's times its threads, the most it
// can be.
constexpr double kFarApart = 8;
// Frames closer together than this are back to back; others are as far apart as the one before
// where neither time is twice the other.
constexpr double kBackToBackMs = 0.05;

// The choice for a renderer that has `most` threads, which starts with all of them.
THREAD_CHOICE thread_choice_for(int most);

// The count to draw the next frame with, which comes `gap_ms` after the end of the one before.
int threads_for_next_frame(THREAD_CHOICE* choice, double gap_ms);

// Takes the time of a frame drawn with that count into the choice.
void frame_drawn(THREAD_CHOICE* choice, double ms);

} // namespace raydemo
