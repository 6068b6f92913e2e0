// The demo's program, which every platform shares: start-up, then the frame loop until a quit
// request, each pass taking the pending events and then drawing and showing a frame.
#pragma once

#include <SDL.h>

#include "demo.h"
#include "fast_frame.h"

namespace raydemo {

// What the frame loop keeps from frame to frame.
struct PROGRAM {
    SDL_Surface* screen;
    FAST_RENDERER* renderer;
    DEMO_STATE demo;
    int quit;
    long frames; // drawn so far
};

// Everything before the frame loop: starts SDL's video and audio, opens the audio device, paused,
// and the window, lays the demo out, makes its renderer, and lets the audio play. Where it cannot,
// says why in one line on standard error and returns false.
bool start_program(PROGRAM* program);

// One pass of the frame loop: take every pending event, then draw and show a frame. Returns
// whether to go on: a quit request still lets this frame be drawn and shown.
bool run_frame_loop_once(PROGRAM* program);

} // namespace raydemo

// The entry: called by the platform's start-up code, or by main() where that calls main(). Its
// arguments are not looked at. Returns 0 once the demo has been asked to quit, or 1, with a line
// on standard error, if SDL cannot start or no window can be opened.
int WinMain(void* instance, void* previous_instance, char* command_line, int show);
