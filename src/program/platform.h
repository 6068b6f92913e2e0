// What the program needs of the system it runs on, which each platform's folder gives it:
// src/desktop (Linux and the other POSIX systems), src/web (a browser, through emscripten) and
// src/windows. The build compiles the one platform it is for; what two platforms do alike is in
// native_platform.cpp, for the desktop and Windows.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "process.h"

namespace raydemo {

struct PROGRAM;

// Readies the process, before SDL starts.
void prepare_process();

// Opens the demo's audio device, paused, with `mix` as its callback (open_audio_device, audio.h);
// on the web page, with a callback of the page's around it, which also tells the page what it
// mixed. Returns whether the device opened, SDL's error saying why not.
bool open_platform_audio(void (*mix)(void* userdata, Uint8* stream, int length));

// Starts loading the WAV file at `path` into the slot, in place of the sound that plays, so that
// neither the picture nor a quit request waits for it: a file that is slow to come, a huge one or
// a FIFO that nobody writes holds up nothing. The page's files are in its memory, and load at
// once. One load at a time.
void start_loading_sound(const char* path);

// Leaves a load that has not finished to end with the process: once this returns, it never
// touches the slot or the device.
void abandon_sound_load();

// The settings that SDL's video takes as it starts, for raydemo, where the person has not made
// them: for a window of its own, its class on X11, which a desktop matches with the menu entry's,
// and sdl12-compat's wait for the display at each flip; and the video driver for the display
// there is: X11 for a display named by DISPLAY alone, so that one where no server answers is said
// to be so, and without a display, the terminal. With neither a display nor a terminal, says so in
// one line after `program` and returns false.
bool prepare_video(const char* program, bool window_of_its_own);

// Whether the system has asked the program to end, as an interrupt or a termination signal does
// on a POSIX system: a quit request, like SDL's own.
bool quit_signalled();

// The X display that DISPLAY names, where SDL's video is X11's and no X server there answers; else
// an empty text.
std::string silent_x_display();

// Gives the open window the icon of `side` x `side` pixels (0x00RRGGBB, top row first) where task
// bars look for it, where the library has not: on X11, the classic SDL 1.2 sets only the old
// pixmap hint, and task bars read _NET_WM_ICON.
void give_task_bars_the_icon(const std::vector<std::uint32_t>& pixels, int side);

// Makes the program end at once when its display goes away under it, saying so in one line on
// standard error after `program`, with status 1: called before SDL's video starts, and again once
// it has.
void end_when_display_lost(const char* program);

// Whether the pixels of `surface` may only be written while it is locked.
bool must_lock(SDL_Surface* surface);

// Runs the frame loop, one run_frame (program.h) after another, until the program is asked to
// quit; where the system runs the loop itself, hands the program over to it and never returns.
void run_frame_loop(PROGRAM* program);

} // namespace raydemo
