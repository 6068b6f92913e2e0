// Renders chosen frames of a run off-screen, exactly as the demo draws them, and writes them out:
// as digests, as BMP or PNG files, as raw pixels on standard output, or as a video with its sound
// (video.h).
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "bmp_file.h"
#include "frames.h"
#include "kernels.h"
#include "png_file.h"
#include "process.h"
#include "video.h"

namespace raydemo {

namespace {

// Frames from the start of a run: a cycle of the animation is 360 of them, a pass of the scroller
// 6888.
constexpr int kLastFrame = 1000000;

struct OPTIONS {
    bool help = false;
    bool digest = false;
    bool raw = false;
    const char* bmp_dir = nullptr;
    const char* png_dir = nullptr;
    std::vector<bool> wanted = std::vector<bool>(1); // by frame number
    bool video = false;
    VIDEO_ASKED asked;
};

const char kUsage[] =
    "usage: capture [--digest] [--bmp DIR] [--png DIR] [--raw] FRAMES...\n"
    "       capture --video FILE [--frames N | --seconds S] [--scale N] [--sound FILE.wav | "
    "--silent]\n"
    "  FRAMES: frame numbers and ranges such as 1-360; 1 is the first frame the demo draws\n"
    "  --digest   print \"frame N <digest>\" for each frame\n"
    "  --bmp DIR  write DIR/frame-N.bmp\n"
    "  --png DIR  write DIR/frame-N.png\n"
    "  --raw      write each frame to standard output: 320 x 240 pixels, top row first, 4 bytes\n"
    "             each in the order blue, green, red, unused (ffmpeg's bgr0)\n"
    "  --video FILE  write a video of the first frames with the demo's tune: FILE.mkv exact,\n"
    "             FFV1 in RGB and FLAC; FILE.mp4 for sharing, H.264 and AAC\n"
    "  --frames N    the video's frames, at 60 a second: 360, one cycle, unless given\n"
    "  --seconds S   the video's length in seconds, in place of --frames\n"
    "  --scale N     each pixel an N x N block, N from 1 to 8: 1 for .mkv and 3 for .mp4 unless\n"
    "             given\n"
    "  --sound FILE.wav  the WAV file to play in place of the tune, again and again\n"
    "  --silent      a video with no sound\n"
    "  --help     print this and end\n";

bool parse_number(const char* text, const char* end, int* number) {
    if (text == end) return false;
    long value = 0;
    for (const char* c = text; c != end; ++c) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
        if (value > kLastFrame) return false;
    }
    *number = static_cast<int>(value);
    return *number >= 1;
}

// Adds "N" or "N-M" to the wanted frames.
bool parse_frames(const char* text, OPTIONS* options) {
    const char* end = text + std::strlen(text);
    const char* dash = std::strchr(text, '-');
    int first, last;
    if (!dash) {
        if (!parse_number(text, end, &first)) return false;
        last = first;
    } else if (!parse_number(text, dash, &first) || !parse_number(dash + 1, end, &last) ||
               last < first) {
        return false;
    }
    if (options->wanted.size() <= static_cast<size_t>(last)) options->wanted.resize(last + 1);
    for (int frame = first; frame <= last; ++frame)
        options->wanted[frame] = true;
    return true;
}

// The video's options, where `option` is one, with its value if it takes one; false where it is
// none of them. `wrong` says what is wrong with one.
bool parse_video_option(const std::string& option, int argc, char** argv, int* i, OPTIONS* options,
                        std::string* wrong) {
    VIDEO_ASKED* asked = &options->asked;
    auto value = [&]() -> const char* { return *i + 1 < argc ? argv[++*i] : nullptr; };
    if (option == "--silent") {
        asked->silent = true;
        return true;
    }
    if (option != "--video" && option != "--frames" && option != "--seconds" &&
        option != "--scale" && option != "--sound")
        return false;
    const char* text = value();
    if (!text || !*text) {
        *wrong = option + " needs " +
                 (option == "--video" || option == "--sound" ? "a file" : "a number");
    } else if (option == "--video") {
        options->video = true;
        asked->path = text;
    } else if (option == "--sound") {
        asked->sound = text;
    } else if (option == "--frames") {
        if (!parse_whole_number(text, 1, kLastFrame, &asked->frames))
            *wrong = "--frames " + std::string(text) + ": a number of frames from 1 to " +
                     std::to_string(kLastFrame);
    } else if (option == "--seconds") {
        int seconds = 0;
        if (!parse_whole_number(text, 1, kLastFrame / 60, &seconds))
            *wrong = "--seconds " + std::string(text) + ": a whole number of seconds from 1 to " +
                     std::to_string(kLastFrame / 60);
        asked->frames = 60 * seconds;
    } else if (!parse_whole_number(text, 1, 8, &asked->scale)) {
        *wrong = "--scale " + std::string(text) + ": a scale is a whole number from 1 to 8";
    }
    return true;
}

// What is wrong with the video's options, given together, or an empty text.
std::string video_options_problem(const OPTIONS& options, int argc, char** argv, bool frames) {
    bool frames_given = false, seconds_given = false, video_only = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        frames_given |= option == "--frames";
        seconds_given |= option == "--seconds";
        video_only |= option == "--frames" || option == "--seconds" || option == "--scale" ||
                      option == "--sound" || option == "--silent";
    }
    if (!options.video)
        return video_only ? "--frames, --seconds, --scale, --sound and --silent "
                            "are for --video FILE"
                          : "";
    if (options.digest || options.raw || options.bmp_dir || options.png_dir || frames)
        return "--video FILE makes a video alone: its frames are --frames N or --seconds S";
    if (frames_given && seconds_given)
        return "--frames and --seconds both give the length: choose one";
    if (options.asked.silent && !options.asked.sound.empty())
        return "--silent plays no sound: leave out --sound " + options.asked.sound + " or --silent";
    return "";
}

// Reads the arguments into `options`; returns what is wrong with them, or an empty text.
std::string parse_options(int argc, char** argv, OPTIONS* options) {
    bool frames = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        std::string wrong;
        if (option == "--help") {
            options->help = true;
            return "";
        } else if (parse_video_option(option, argc, argv, &i, options, &wrong)) {
            if (!wrong.empty()) return wrong;
        } else if (option == "--digest") {
            options->digest = true;
        } else if (option == "--raw") {
            options->raw = true;
        } else if (option == "--bmp" || option == "--png") {
            if (i + 1 == argc) return option + " needs a folder";
            const char* dir = argv[++i];
            if (!*dir) return option + " needs a folder, not an empty name";
            (option == "--bmp" ? options->bmp_dir : options->png_dir) = dir;
        } else if (option.compare(0, 1, "-") == 0 && option.find_first_of("0123456789") != 1) {
            return "unknown option " + option;
        } else if (parse_frames(argv[i], options)) {
            frames = true;
        } else {
            return "\"" + option + "\" is not a frame or a range of frames from 1 to " +
                   std::to_string(kLastFrame) + ", such as 1-360";
        }
    }
    const std::string video_wrong = video_options_problem(*options, argc, argv, frames);
    if (!video_wrong.empty() || options->video) return video_wrong;
    if (options->digest && options->raw)
        return "--digest and --raw would both write to standard output: choose one";
    if (!(options->digest || options->raw || options->bmp_dir || options->png_dir))
        return "nothing to write: give --digest, --raw, --bmp DIR or --png DIR";
    if (!frames) return "no frames given";
    return "";
}

// Sends what standard output holds on its way; says so, and returns false, where it cannot.
bool flush_standard_output() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "capture: writing standard output: %s\n", std::strerror(errno));
    return false;
}

std::string frame_path(const char* dir, int frame, const char* extension) {
    return std::string(dir) + "/frame-" + std::to_string(frame) + extension;
}

// The frame, drawn as the demo draws it into a surface of SDL's usual layout: a 0x00RRGGBB word a
// pixel, rows one after another.
struct FRAME {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kScreenWidth * kScreenHeight);

    FRAME_TARGET target() {
        return {pixels.data(), kScreenWidth * 4,
                pixel_format_from_masks(kRedMask, kGreenMask, kBlueMask, 0)};
    }
};

// Says which file could not be written, and why.
bool written_or_said(bool written, const std::string& path, const std::string& why) {
    if (!written) std::fprintf(stderr, "capture: cannot write %s: %s\n", path.c_str(), why.c_str());
    return written;
}

// Bytes in a fixed order, whatever order the processor keeps a word's bytes in.
void write_raw(const FRAME& frame) {
    std::vector<unsigned char> row(kScreenWidth * 4);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const std::uint32_t pixel = frame.pixels[y * kScreenWidth + x];
            row[4 * x] = static_cast<unsigned char>(pixel);
            row[4 * x + 1] = static_cast<unsigned char>(pixel >> 8);
            row[4 * x + 2] = static_cast<unsigned char>(pixel >> 16);
            row[4 * x + 3] = 0;
        }
        if (std::fwrite(row.data(), 1, row.size(), stdout) != row.size()) return;
    }
}

// Standard output goes out with each frame, so that a failure to write it shows at once, before
// any file is written.
bool write_frame(const OPTIONS& options, int number, FRAME* frame) {
    if (options.digest) print_frame_digest(number, frame->target());
    if (options.raw) write_raw(*frame);
    if ((options.digest || options.raw) && !flush_standard_output()) return false;
    std::string why;
    if (options.bmp_dir) {
        const std::string path = frame_path(options.bmp_dir, number, ".bmp");
        const bool written = write_bmp_file(path, frame->pixels.data(), &why);
        if (!written_or_said(written, path, why)) return false;
    }
    if (options.png_dir) {
        const std::string path = frame_path(options.png_dir, number, ".png");
        const bool written =
            write_png_file(path, kScreenWidth, kScreenHeight, frame->pixels.data(), &why);
        if (!written_or_said(written, path, why)) return false;
    }
    return true;
}

} // namespace

} // namespace raydemo

int main(int argc, char** argv) {
    using namespace raydemo;
    OPTIONS options;
    const std::string wrong = parse_options(argc, argv, &options);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return flush_standard_output() ? 0 : 1;
    }
    if (!wrong.empty()) {
        std::fprintf(stderr, "capture: %s\n%s", wrong.c_str(), kUsage);
        return 2;
    }
    if (options.video) {
        const std::string problem = video_unavailable()
                                        ? std::string("--video: ") + video_unavailable()
                                        : video_name_problem(options.asked.path);
        if (!problem.empty()) {
            std::fprintf(stderr, "capture: %s\n", problem.c_str());
            return 2;
        }
        return write_video(options.asked);
    }
    if (options.png_dir && png_unavailable()) {
        std::fprintf(stderr, "capture: --png: %s\n", png_unavailable());
        return 2;
    }
    if (options.bmp_dir && bmp_unavailable()) {
        std::fprintf(stderr, "capture: --bmp: %s\n", bmp_unavailable());
        return 2;
    }
    for (const char* dir : {options.bmp_dir, options.png_dir}) {
        if (!dir) continue;
        if (const char* problem = folder_problem(dir)) {
            std::fprintf(stderr, "capture: cannot write frames into %s: %s\n", dir, problem);
            return 1;
        }
    }
    if (options.raw) set_binary_standard_output();
    FRAME frame;
    const int last = static_cast<int>(options.wanted.size()) - 1;
    const bool written = draw_frames(
        "capture", chosen_variant(), usable_cores(), last, frame.target(), [&](int number) {
            return !options.wanted[number] || write_frame(options, number, &frame);
        });
    // The last of standard output goes out only as it is closed, which may fail too. Files in a
    // folder send nothing there, and need none.
    if (written && (options.digest || options.raw) && std::fclose(stdout) != 0) {
        std::fprintf(stderr, "capture: writing standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return written ? 0 : 1;
}
