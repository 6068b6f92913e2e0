// What the program needs of the system it runs on, which each platform's folder gives it:
// src/desktop (Linux and the other POSIX systems), src/web (a browser, through emscripten) and
// src/windows. The build compiles the one platform it is for. The demo alone asks for the process
// to be readied and for the frame loop; every program may ask the rest.
#pragma once

#include <SDL.h>

namespace raydemo {

struct PROGRAM;

// Readies the process, before SDL starts.
void prepare_process();

// How many cores this process may keep busy: at least 1.
int usable_cores();

// Whether the pixels of `surface` may only be written while it is locked.
bool must_lock(SDL_Surface* surface);

// Makes standard output carry the bytes written to it as they are, where the C runtime would
// otherwise translate line ends.
void set_binary_standard_output();

// Runs the frame loop, a pass of run_frame_loop_once (program.h) after another, until the program
// is asked to quit; where the system runs the loop itself, hands the program over to it and never
// returns.
void run_frame_loop(PROGRAM* program);

} // namespace raydemo
