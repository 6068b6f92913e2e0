// Renders the demo's tune from its score into a WAV file: the score read (src/synth/score.h),
// rendered as its loop plays it, and checked to loop with no seam: a third time round must give
// the same bytes as the second, which is the one written.
// usage: make-tune SCORE OUT.wav
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "synth.h"

int main(int argc, char** argv) {
    using namespace raydemo;
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-tune SCORE OUT.wav\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::fprintf(stderr, "make-tune: cannot read %s\n", argv[1]);
        return 1;
    }
    SCORE score;
    const std::string wrong = parse_score(text.str(), &score);
    if (!wrong.empty()) {
        std::fprintf(stderr, "make-tune: %s: %s\n", argv[1], wrong.c_str());
        return 1;
    }
    const std::vector<std::int16_t> tune = render_tune(score, 2);
    if (render_tune(score, 3) != tune) {
        std::fprintf(stderr,
                     "make-tune: %s: the tune sounds different the third time round than the "
                     "second, so its loop has a seam: let every note end before the tune does\n",
                     argv[1]);
        return 1;
    }
    const std::vector<std::uint8_t> file = wav_file(tune);
    FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
