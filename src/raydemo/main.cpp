// raydemo: the demo for a person to watch and hear. The frames are the demo's own, drawn by the
// same program, one animation step per frame and in the same order; around them it plays the
// demo's tune, or a WAV file, again and again, paces the frames to the display's refresh or to
// its own clock, scales the picture up, goes fullscreen and back, and gives its window a title
// and an icon.
#include <cstdio>
#include <string>

#include "options.h"
#include "program.h"
#include "tune.h"

int main(int argc, char** argv) {
    using namespace raydemo;
    OPTIONS options;
    const std::string wrong = parse_options(argc, argv, &options);
    if (!wrong.empty()) {
        std::fprintf(stderr, "raydemo: %s (raydemo --help tells more)\n", wrong.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("raydemo %s\n", RAYDEMO_VERSION);
        return 0;
    }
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
