/*
 * Turns raydemo's command line into an OPTIONS and words the usage text. parse_options goes
 * through the arguments once and returns at the first one it cannot accept, leaving set whatever
 * it had stored by then. It only records --help and --version. main acts on them once the whole
 * line has parsed, so a mistake elsewhere on the line is reported instead of the help.
 */
#include "options.h"

#include "screen.h"

namespace raydemo {

namespace {

// Shared by the usage and both --scale messages, so that the range they tell is the one
// parse_scale enforces. It is built during static initialisation, so the functions that use it are
// for calls from main onwards.
const std::string kScales = "1 to " + std::to_string(kLargestScale);

bool parse_scale(const std::string& text, int* scale) {
    // With one or two digits and nothing else, std::stoi can neither throw nor overflow; signs and
    // blanks are refused here too.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != text.npos)
        return false;
    const int value = std::stoi(text);
    // A leading zero is refused even where the value would do: "04" fails although it reads as 4.
    if (value < 1 || value > kLargestScale || text[0] == '0') return false;
    *scale = value;
    return true;
}

} // namespace

std::string usage() {
    return "usage: raydemo [--fullscreen] [--scale N] [--silent | [--] FILE.wav]\n"
           "       raydemo -h | --help | --version\n"
           "Spheres ray-cast on the processor, under a waving text scroller, with the demo's own "
           "tune.\n"
           "\n"
           "  FILE.wav      a WAV file to play with the picture, again and again, in place of the\n"
           "                tune\n"
           "  --silent      play no sound\n"
           "  --fullscreen  start fullscreen\n"
           "  --scale N     draw each pixel as an N x N block, N from " +
           kScales +
           "; without it, the largest\n"
           "                scale up to " +
           std::to_string(kLargestWindowScale) +
           " at which the window fits the screen\n"
           "  --            what follows is a file, even where it starts with -\n"
           "  -h, --help    print this and end\n"
           "  --version     print the version and end\n"
           "\n"
           "Escape, or closing the window, ends it; F11 or Alt+Enter goes fullscreen and back.\n"
           "Fullscreen shows the largest scale that fits the screen.\n"
           "SIGINT, SIGTERM and SIGHUP end it as Escape does, once its frame is shown; SIGQUIT\n"
           "ends it at once.\n"
           "\n"
           "Environment:\n"
           "  DISPLAY, WAYLAND_DISPLAY    the display to show it on; without one, it draws in the\n"
           "                              terminal\n"
           "  SDL_VIDEODRIVER             SDL's video driver, used as chosen: dummy shows nothing\n"
           "  SDL_AUDIODRIVER             SDL's audio driver, used as chosen\n"
           "  SDL12COMPAT_SYNC_TO_VBLANK  on sdl12-compat, whether a frame waits for the "
           "display's\n"
           "                              refresh: 1 unless set\n";
}

std::string parse_options(int argc, char** argv, OPTIONS* options) {
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // A lone "-" and an empty argument are too short to be options and count as files, as does
        // everything after "--".
        const bool option = !options_end && argument.size() > 1 && argument[0] == '-';
        if (!option) {
            if (options->wav)
                return "one sound file at a time: " + std::string(options->wav) + " and " +
                       argument;
            // The pointer itself is kept, not a copy, so argv must outlive the options.
            options->wav = argv[i];
        } else if (argument == "--") {
            // Only the first "--" gets here; a second one is taken as a file name.
            options_end = true;
        } else if (argument == "--help" || argument == "-h") {
            options->help = true;
        } else if (argument == "--version") {
            options->version = true;
        } else if (argument == "--fullscreen") {
            options->fullscreen = true;
        } else if (argument == "--silent") {
            options->silent = true;
        } else if (argument == "--scale") {
            // The next argument is consumed as the number whatever it looks like: "--scale
            // --silent" complains of the scale "--silent". Given twice, the last scale holds.
            if (i + 1 == argc) return "--scale needs a number from " + kScales;
            if (!parse_scale(argv[++i], &options->scale))
                return "--scale " + std::string(argv[i]) + ": a scale is a whole number from " +
                       kScales;
        } else {
            return "unknown option " + argument;
        }
    }
    // Tested after the loop, so that the two conflict in either order.
    if (options->silent && options->wav)
        return "--silent plays no sound: leave out " + std::string(options->wav) + " or --silent";
    return "";
}

} // namespace raydemo
