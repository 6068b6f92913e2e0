// raydemo: the demo for a person to watch and hear. The frames are the demo's own, drawn by the
// same program, one animation step per frame and in the same order; around them it plays the
// demo's tune, or a WAV file, again and again, paces the frames to the display's refresh or to
// its own clock, scales the picture up, goes fullscreen and back, and gives its window a title
// and an icon.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "options.h"
#include "process.h"
#include "program.h"
#include "tune.h"

namespace {

// Prints what was asked for on standard output; a text that cannot be written whole is a
// failure, said on standard error.
int print(const std::string& text, const char* what) {
    errno = 0;
    const bool written = std::fputs(text.c_str(), stdout) >= 0;
    if (std::fflush(stdout) == 0 && written && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "raydemo: cannot write %s to standard output: %s\n", what,
                 errno ? std::strerror(errno) : "a write failed");
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    using namespace raydemo;
    attach_to_parents_console();
    OPTIONS options;
    const std::string wrong = parse_options(argc, argv, &options);
    if (!wrong.empty()) {
        std::fprintf(stderr, "raydemo: %s (raydemo --help tells more)\n", wrong.c_str());
        return 2;
    }
    if (options.help) return print(usage(), "the help");
    if (options.version)
        return print("raydemo " + std::string(RAYDEMO_VERSION) + "\n", "the version");
    if (options.fullscreen && options.scale)
        std::fprintf(stderr,
                     "raydemo: fullscreen shows the largest scale that fits the screen; --scale %d "
                     "is the window's, for F11 or Alt+Enter\n",
                     options.scale);
    CONFIGURATION configuration = program_for_people();
    configuration.fullscreen = options.fullscreen;
    configuration.scale = options.scale;
    configuration.sound = options.wav;
    std::string tune;
    if (!options.silent && !options.wav) {
        std::string looked;
        tune = find_tune(&looked);
        if (tune.empty())
            std::fprintf(stderr,
                         "raydemo: no tune: %s is there, so the picture goes on in silence; "
                         "install raydemo again, or give it a WAV file to play\n",
                         looked.c_str());
        else
            configuration.sound = tune.c_str();
    }
    return run_program(configuration);
}
