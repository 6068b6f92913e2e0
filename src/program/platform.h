// What the program needs of the system it runs on, which each platform's folder gives it:
// src/desktop (Linux and the other POSIX systems), src/web (a browser, through emscripten) and
// src/windows. The build compiles the one platform it is for. The demo alone asks for the process
// to be readied and for the frame loop; every program may ask the rest.
#pragma once

#include <SDL.h>

#include "usable_cores.h"

namespace raydemo {

struct PROGRAM;

// Readies the process, before SDL starts.
void prepare_process();

// Opens the demo's audio device, paused: as init_audio does (audio.h), and on the web page with
// the page's own callback, which plays again and again a sound that a person gives the page.
void open_platform_audio();

// Where the person has chosen no video driver, picks SDL's for the display there is: X11 for a
// display named by DISPLAY alone, so that one where no server answers is said to be so; and
// without a display, the terminal. With neither a display nor a terminal, says so in one line
// after `program` and returns false.
bool choose_video_driver(const char* program);

// Whether the system has asked the program to end, as an interrupt or a termination signal does
// on a POSIX system: a quit request, like SDL's own.
bool quit_signalled();

// Makes the program end at once when its display goes away under it, saying so in one line on
// standard error after `program`, with status 1: called once SDL's video has started.
void end_when_display_lost(const char* program);

// Whether the pixels of `surface` may only be written while it is locked.
bool must_lock(SDL_Surface* surface);

// Runs the frame loop, a pass of run_frame_loop_once (program.h) after another, until the program
// is asked to quit; where the system runs the loop itself, hands the program over to it and never
// returns.
void run_frame_loop(PROGRAM* program);

} // namespace raydemo
