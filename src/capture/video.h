// A video of the demo with its sound: the exact frames and what raydemo's callback mixes, encoded
// through FFmpeg's own libraries into a file that any player opens. The file's name says what it
// is: FILE.mkv is exact, FFV1 in RGB with FLAC; FILE.mp4 is for sharing, H.264 in yuv420p with
// AAC, its index first.
#pragma once

#include <string>

namespace raydemo {

struct VIDEO_ASKED {
    std::string path;
    int frames = 360;  // from the start of a run, at 60 a second
    int scale = 0;     // each pixel an N x N block; 0: the format's own, 1 for .mkv and 3 for .mp4
    std::string sound; // a WAV file to play; empty for the demo's tune
    bool silent = false;
};

// Why this build makes no video, or null where it does.
const char* video_unavailable();

// The video's format by its file name, or why there is none: one line's words, for status 2.
std::string video_name_problem(const std::string& path);

// Writes the video under a temporary name beside the file, renamed once the container has been
// closed without error. Returns the exit status: 0; 1 where a write, an encoder or the disk
// fails, with one line naming the file and nothing left under its name; 130 where an interrupt
// stopped it, with nothing left.
int write_video(const VIDEO_ASKED& asked);

} // namespace raydemo
