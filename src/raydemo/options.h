// What a person may ask of raydemo on its command line.
#pragma once

#include <string>

namespace raydemo {

struct OPTIONS {
    bool help = false, version = false;
    bool fullscreen = false;
    bool silent = false;       // no sound at all
    int scale = 0;             // each pixel drawn as scale x scale; 0: the largest that fits
    const char* wav = nullptr; // the sound to play, again and again, in place of the tune
};

// The usage, with the controls and the environment that raydemo honours, ending with a newline.
std::string usage();

// Reads the arguments into `options`; returns what is wrong with them, in words for a line after
// "raydemo: ", or an empty text.
std::string parse_options(int argc, char** argv, OPTIONS* options);

} // namespace raydemo
