// Renders the demo's tune from its score into a WAV file: the score read (src/synth/score.h),
// rendered as its loop plays it, and checked to loop with no seam: a third time round must give
// the same bytes as the second, which is the one written. With --digest, it writes no file but
// prints the length and the FNV-1a of the tune's sound, the bytes after the WAV file's header, for
// holding one processor's rendering to another's.
// usage: make-tune SCORE OUT.wav | make-tune --digest SCORE
#include <cstdio>
#include <cstring>
#include <string>

#include "fnv1a.h"
#include "synth.h"

int main(int argc, char** argv) {
    using namespace raydemo;
    const bool digest = argc == 3 && std::strcmp(argv[1], "--digest") == 0;
    if (argc != 3) {
        std::fprintf(stderr, "usage: make-tune SCORE OUT.wav | make-tune --digest SCORE\n");
        return 2;
    }
    if (digest) ++argv;
    SCORE score;
    const std::string wrong = read_score(argv[1], &score);
    if (!wrong.empty()) {
        std::fprintf(stderr, "make-tune: %s: %s\n", argv[1], wrong.c_str());
        return 1;
    }
    const std::vector<std::int16_t> tune = render_tune(score, 2);
    // The check is the build's; a digest is wanted of the tune alone.
    if (!digest && render_tune(score, 3) != tune) {
        std::fprintf(stderr,
                     "make-tune: %s: the tune sounds different the third time round than the "
                     "second, so its loop has a seam: let every note end before the tune does\n",
                     argv[1]);
        return 1;
    }
    const std::vector<std::uint8_t> file = wav_file(tune);
    if (digest) {
        const std::size_t header = 44;
        std::printf(
            "the tune: %zu bytes of sound, digest %s\n", file.size() - header,
            digest_text(fnv1a(kFnv1aStart, file.data() + header, file.size() - header)).c_str());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    FILE* out = std::fopen(argv[2], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() ||
        std::fclose(out) != 0) {
        std::perror(argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
