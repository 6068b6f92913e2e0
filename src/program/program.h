// The demo's program, which every platform shares: start-up, then the frame loop until a quit
// request, each pass taking the pending events and then drawing and showing a frame.
#pragma once

#include <SDL.h>

#include <string>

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

// Starts SDL's video and audio, or its video alone where the audio cannot start, and sees to it
// that SDL is shut down at exit and that the program ends when its display goes. Where even the
// video cannot start, says why in one line on standard error, after `program`, and returns false.
// `audio_failure` is why there is no sound, or empty.
bool start_sdl(const char* program, std::string* audio_failure);

// The line that says why there is no sound, where there is none.
void say_no_sound(const char* program, const std::string& audio_failure);

// The line that says why there is no picture: `what` failed, and where the X display named is
// the trouble, which one.
void say_video_failed(const char* program, const std::string& what);

// Everything before the frame loop: starts SDL's video and audio, opens the audio device, paused,
// and the window, lays the demo out, makes its renderer, and lets the audio play. Where it cannot,
// says why in one line on standard error and returns false.
bool start_program(PROGRAM* program);

// Whether the event asks the demo to end: the window closed, or Escape.
bool is_quit_request(const SDL_Event& event);

// One pass of the frame loop: take every pending event, then draw and show a frame. Returns
// whether to go on: a quit request still lets this frame be drawn and shown.
bool run_frame_loop_once(PROGRAM* program);

} // namespace raydemo

// The entry: called by the platform's start-up code, or by main() where that calls main(). Its
// arguments are not looked at. Returns 0 once the demo has been asked to quit, or 1, with a line
// on standard error, if SDL cannot start or no window can be opened.
int WinMain(void* instance, void* previous_instance, char* command_line, int show);
