// The program's life, which every platform drives: start, then one frame after another until a
// quit request, then the end. Two configurations of it are built: the demo itself, as it was
// made (raydemo-unpaced), and raydemo, the demo for people, which adds its options, pacing,
// scaling, fullscreen and a looping sound to the same life.
#pragma once

#include <SDL.h>

#include <string>

#include "demo.h"
#include "fast_frame.h"
#include "pacer.h"
#include "screen.h"

namespace raydemo {

// The demo's own name, which its program, its lines and its docs go by.
extern const char kRawProgramName[];

// A configuration of the program: what its life is asked to be.
struct CONFIGURATION {
    const char* name; // before each of its lines on standard error
    // raydemo: its video driver chosen for the display there is, its sound looped, its frames
    // shown scaled; the demo itself opens a 320 x 240 window, plays its slot once and draws
    // straight into the window.
    bool for_people;
    // Of raydemo's parts, what a browser does its own way: a window titled and with an icon, that
    // F11 or Alt+Enter makes fullscreen; and frames paced by the display or by its own clock.
    bool window_of_its_own;
    bool paced;
    bool fullscreen;   // at the start
    int scale;         // each pixel shown as scale x scale; 0: the largest that fits
    const char* sound; // a WAV file played again and again from the start, or null
};

// The demo as it was made: no options, no sound played, a 320 x 240 window, frames as fast as
// they come.
CONFIGURATION program_as_made();
// raydemo, before its options: a window of the largest scale that fits, paced, with no sound.
CONFIGURATION program_for_people();

// What the frame loop keeps from frame to frame.
struct PROGRAM {
    CONFIGURATION configuration;
    SCREEN shown;
    int desktop_width, desktop_height; // 0 where SDL cannot tell
    FAST_RENDERER* renderer;
    DEMO_STATE demo;
    PACER pacer;
    FLIP_WATCH flips;
    int quit;
    long frames; // drawn so far
};

// Starts SDL's video and audio, or its video alone where the audio cannot start, and sees to it
// that SDL is shut down at exit and that the program ends when its display goes. Where even the
// video cannot start, says why in one line on standard error, after `program`, and returns false.
// `audio_failure` is why there is no sound, or empty.
bool start_sdl(const char* program, std::string* audio_failure);

// The line that says why there is no picture: `what` failed, and where the X display named is
// the trouble, which one.
void say_video_failed(const char* program, const std::string& what);

// Everything before the frame loop, once the process is readied (prepare_process, platform.h):
// starts SDL's video and audio, opens the
// audio device, paused, and the screen, lays the demo out, makes its renderer, loads the sound to
// play and lets the audio play. Where it cannot, says why in one line on standard error and
// returns false.
bool start_program(const CONFIGURATION& configuration, PROGRAM* program);

// Whether the event asks the demo to end: the window closed, or Escape.
bool is_quit_request(const SDL_Event& event);

// One frame: take every pending event, advance the animation, draw and show the frame, and where
// the configuration paces frames, wait for the next one's time. Returns whether to go on: a quit
// request still lets this frame be drawn and shown. Where the screen cannot be opened again after
// a change to fullscreen or back, says so and ends the program with status 1.
bool run_frame(PROGRAM* program);

// What start_program made, given back.
void end_program(PROGRAM* program);

// The whole life: the process readied, start, the platform's frame loop (platform.h) and the end.
// Returns the exit status: 0 once the program has been asked to quit, or 1, with a line on standard
// error, if it cannot start.
int run_program(const CONFIGURATION& configuration);

} // namespace raydemo

// The demo's entry: called by the platform's start-up code, or by main() where that calls main().
// Its arguments are not looked at. Runs the demo as it was made.
int WinMain(void* instance, void* previous_instance, char* command_line, int show);
