// The capture tool as a user runs it: the same frame as PNG, as BMP and as raw pixels, and its
// frame ranges and usage errors.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "golden_frames.h"
#include "test_support.h"

namespace raydemo {

namespace {

// What a run of the capture tool left: its exit status, standard output and standard error.
struct RUN {
    int status; // -1 if it did not exit
    std::string output, errors;
};

// A missing file gives the same empty string as an empty one. So does a folder, which on Linux
// opens for reading but then fails to read. The checks that no frame was left behind rely on both.
std::string file_text(const std::string& path) {
    std::string text;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            text.append(buffer, n);
        std::fclose(file);
    }
    return text;
}

// Runs a bash command line in which CAPTURE, if it is there, stands for the capture tool.
RUN run(std::string command) {
    TEMP_DIR dir;
    // Only the first CAPTURE is replaced, by the string the macro of that name holds; 7 is the
    // length of the word. A command without it, such as the golden digests script, runs unchanged.
    if (const size_t at = command.find("CAPTURE"); at != std::string::npos)
        command.replace(at, 7, CAPTURE);
    // Returned as it stands if the script or the pipe cannot be made, so that a check for any real
    // exit status fails.
    RUN run = {-1, "", ""};
    // The command goes through a file because popen hands its text to sh: here quotes, traps and
    // redirections need no second quoting, and bash itself reads them, which PIPESTATUS needs.
    std::FILE* script = std::fopen(dir.file("command").c_str(), "w");
    if (!script) return run;
    std::fprintf(script, "%s\n", command.c_str());
    std::fclose(script);
    // Standard error is redirected for bash as a whole, so it gathers the messages of each program
    // in the command, while the pipe carries standard output alone. The paths are not quoted, so
    // the temporary folder's name must hold no spaces.
    FILE* pipe = popen(("bash " + dir.file("command") + " 2>" + dir.file("errors")).c_str(), "r");
    if (!pipe) return run;
    char buffer[65536];
    // The pipe is read to its end before pclose: a child with more output than the pipe holds,
    // such as raw frames of 307200 bytes each, would otherwise never get it all written.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, n);
    // pclose waits for the command to end, so the file of errors is complete when it is read
    // below.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = file_text(dir.file("errors"));
    return run;
}

// Runs the capture tool with `arguments`; returns its exit status and standard output.
int capture(const std::string& arguments, std::string* output) {
    RUN result = run("CAPTURE " + arguments);
    *output = result.output;
    return result.status;
}

// A picture's pixels as red, green and blue bytes, top row first.
using RGB_PIXELS = std::vector<unsigned char>;

// Uses libpng's simplified interface, whose order matters: the version is set before reading
// begins, and the format between the two calls, as both the buffer's size and the conversion to
// three bytes a pixel follow from it. A failure gives an empty vector.
RGB_PIXELS decode_png(const std::string& path) {
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    RGB_PIXELS pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
    EXPECT_EQ(320u, image.width);
    EXPECT_EQ(240u, image.height);
    return pixels;
}

// Goes through the surface's own pitch and pixel format, so padding at the end of a row and the
// order of the colours in the file make no difference to the result. A file that does not load
// gives an empty vector.
RGB_PIXELS decode_bmp(const std::string& path) {
    SDL_Surface* bmp = SDL_LoadBMP(path.c_str());
    if (!bmp) return {};
    RGB_PIXELS pixels;
    for (int y = 0; y < bmp->h; ++y) {
        for (int x = 0; x < bmp->w; ++x) {
            const Uint8* at = static_cast<const Uint8*>(bmp->pixels) + y * bmp->pitch +
                              x * bmp->format->BytesPerPixel;
            // Puts the pixel's bytes together lowest first: 0x10, 0x20, 0x30 become 0x302010.
            // SDL_GetRGB then picks out the colours by the format's masks.
            Uint32 value = 0;
            for (int byte = 0; byte < bmp->format->BytesPerPixel; ++byte)
                value |= Uint32(at[byte]) << (8 * byte);
            Uint8 r, g, b;
            SDL_GetRGB(value, bmp->format, &r, &g, &b);
            pixels.insert(pixels.end(), {r, g, b});
        }
    }
    SDL_FreeSurface(bmp);
    return pixels;
}

// Raw frames as the usage describes them: blue, green, red, unused.
RGB_PIXELS decode_raw(const std::string& raw, int frame_index) {
    // The index counts frames within the output, not the demo's frame numbers: in the output of
    // 89-90, index 1 is frame 90, from byte 307200 on. The string must hold that many whole
    // frames, as nothing here checks its length.
    RGB_PIXELS pixels;
    const size_t frame_bytes = 320 * 240 * 4;
    for (size_t at = frame_index * frame_bytes; at < (frame_index + 1) * frame_bytes; at += 4)
        pixels.insert(pixels.end(), {static_cast<unsigned char>(raw[at + 2]),
                                     static_cast<unsigned char>(raw[at + 1]),
                                     static_cast<unsigned char>(raw[at])});
    return pixels;
}

} // namespace

TEST(Capture, PngBmpAndRawFramesHoldTheSamePixels) {
    TEMP_DIR dir;
    std::string output;
    ASSERT_EQ(0, capture("--png " + dir.path + " --bmp " + dir.path + " 90", &output));
    RGB_PIXELS png = decode_png(dir.file("frame-90.png"));
    // Must stop the test: if neither picture could be decoded, two empty vectors would compare
    // equal below.
    ASSERT_EQ(320u * 240 * 3, png.size());
    EXPECT_EQ(png, decode_bmp(dir.file("frame-90.bmp")));

    std::string raw;
    ASSERT_EQ(0, capture("--raw 89-90", &raw));
    // Guards decode_raw, which indexes the string up to the end of the second frame.
    ASSERT_EQ(2u * 320 * 240 * 4, raw.size());
    EXPECT_EQ(png, decode_raw(raw, 1));
    // Frame 89 has to differ, which shows that the match above depends on the frame and that the
    // raw frames come in ascending order.
    EXPECT_NE(png, decode_raw(raw, 0));
}

TEST(Capture, FramesAndRanges) {
    std::string ranges, singles;
    // Frame 4 is named twice and frame 1 after the range, so the set is 1, 3, 4 and 5, hence the
    // four lines counted below.
    ASSERT_EQ(0, capture("--digest 3-5 1 4", &ranges));
    ASSERT_EQ(0, capture("--digest 1 3 4 5", &singles));
    EXPECT_EQ(singles, ranges); // in frame order, each once
    EXPECT_EQ(4, std::count(ranges.begin(), ranges.end(), '\n'));
    char first[64];
    std::snprintf(first, sizeof first, "frame 1 %016llx\n",
                  static_cast<unsigned long long>(kGoldenFrames.at(1)));
    EXPECT_EQ(0u, ranges.find(first));
}

TEST(Capture, NamesTheArgumentThatIsWrong) {
    const RUN help = run("CAPTURE --help");
    EXPECT_EQ(0, help.status);
    EXPECT_EQ(0u, help.output.find("usage: capture "));
    EXPECT_EQ('\n', help.output.back());
    EXPECT_EQ("", help.errors);

    // Some rows also settle which complaint wins: with no arguments at all, the missing output is
    // named rather than the missing frames, and -3 is taken for a bad frame, not for an unknown
    // option. Bash strips the quotes in the last row, so the tool gets an empty argument.
    const struct {
        const char* arguments;
        const char* line; // the first line on standard error
    } cases[] = {
        {"", "capture: nothing to write: give --digest, --raw, --bmp DIR or --png DIR"},
        {"--digest", "capture: no frames given"},
        {"1", "capture: nothing to write: give --digest, --raw, --bmp DIR or --png DIR"},
        {"--frobnicate 1", "capture: unknown option --frobnicate"},
        {"--digest 0", "capture: \"0\" is not a frame"},
        {"--digest 5-3", "capture: \"5-3\" is not a frame"},
        {"--digest 1-", "capture: \"1-\" is not a frame"},
        {"--digest -3", "capture: \"-3\" is not a frame"},
        {"--digest 2x", "capture: \"2x\" is not a frame"},
        {"--digest 1000001", "capture: \"1000001\" is not a frame"},
        {"--raw --digest 1", "capture: --digest and --raw would both write to standard output"},
        {"--bmp", "capture: --bmp needs a folder"},
        {"--png '' 1", "capture: --png needs a folder, not an empty name"},
    };
    for (const auto& wrong : cases) {
        SCOPED_TRACE(wrong.arguments);
        const RUN result = run(std::string("CAPTURE ") + wrong.arguments);
        EXPECT_EQ(2, result.status);
        EXPECT_EQ(0u, result.errors.find(wrong.line)) << result.errors;
        // The usage follows the line, whole.
        EXPECT_NE(std::string::npos, result.errors.find("\nusage: capture "));
        // All that follows the first newline must equal the help text. Without a newline, npos + 1
        // wraps to 0 and the whole text is compared, so substr cannot throw.
        EXPECT_EQ(help.output, result.errors.substr(result.errors.find('\n') + 1));
        EXPECT_EQ("", result.output);
    }
}

TEST(Capture, OutputThatIsLostIsAFailure) {
    TEMP_DIR dir;
    std::FILE* plain = std::fopen(dir.file("plain").c_str(), "w");
    ASSERT_TRUE(plain);
    std::fclose(plain);
    // Each row makes the system refuse a write: /dev/full reports a full disk, and >&- starts the
    // tool with standard output closed. In the pipe row the ignored PIPE signal is inherited, so
    // the write fails with an error instead of killing the tool; 30 raw frames are far more than a
    // pipe holds once head has left, and PIPESTATUS passes on the tool's status instead of head's.
    const struct {
        std::string command;
        const char* line; // what standard error must say
    } cases[] = {
        {"CAPTURE --digest 1-50 >/dev/full",
         "capture: writing standard output: No space left on device\n"},
        {"CAPTURE --digest 1-3 >&-", "capture: writing standard output: Bad file descriptor\n"},
        {"CAPTURE --raw 1 >/dev/full",
         "capture: writing standard output: No space left on device\n"},
        {"trap '' PIPE; CAPTURE --raw 1-30 | head -c 10 >/dev/null; exit ${PIPESTATUS[0]}",
         "capture: writing standard output: Broken pipe\n"},
        // A folder that cannot be written is named before any frame is drawn.
        {"CAPTURE --digest 1 --bmp " + dir.file("absent"), "No such file or directory\n"},
        {"CAPTURE --digest 1 --png " + dir.file("plain"), ": not a folder\n"},
    };
    for (const auto& lost : cases) {
        SCOPED_TRACE(lost.command);
        const RUN result = run(lost.command);
        EXPECT_EQ(1, result.status);
        // A single line, with no usage after it: lost output ends with status 1, wrong arguments
        // with status 2 and the usage.
        EXPECT_EQ(1, std::count(result.errors.begin(), result.errors.end(), '\n')) << result.errors;
        EXPECT_NE(std::string::npos, result.errors.find(lost.line)) << result.errors;
        EXPECT_EQ("", result.output);
    }
    // The table looks only for the end of the message; this holds the whole of it, folder
    // included.
    const RUN unwritable = run("CAPTURE --bmp " + dir.file("absent") + " 1");
    EXPECT_EQ("capture: cannot write frames into " + dir.file("absent") +
                  ": No such file or directory\n",
              unwritable.errors);
}

TEST(Capture, AFrameFileIsWrittenWholeOrNotAtAll) {
    TEMP_DIR dir;
    // In the last row bash counts the limit in blocks of 1024 bytes, so 102400 bytes fit, fewer
    // than the 230454 of the BMP file. With XFSZ ignored, the write past the limit returns an
    // error instead of ending the process.
    const struct {
        const char* what;
        std::string command; // writes frame 1 into DIR
        bool written;
        const char* line; // what standard error must end with, where it is not written
    } cases[] = {
        {"a BMP file with standard output closed, which it needs not", "CAPTURE --bmp DIR 1 >&-",
         true, ""},
        {"a PNG file with standard output closed", "CAPTURE --png DIR 1 >&-", true, ""},
        {"a BMP file where a folder has its name", "mkdir DIR/frame-1.bmp; CAPTURE --bmp DIR 1",
         false, "cannot write DIR/frame-1.bmp: Is a directory\n"},
        {"a PNG file where a folder has its name", "mkdir DIR/frame-1.png; CAPTURE --png DIR 1",
         false, "cannot write DIR/frame-1.png: Is a directory\n"},
        // A disk that fills up after 100 kB.
        {"a BMP file on a disk that fills up", "trap '' XFSZ; ulimit -f 100; CAPTURE --bmp DIR 1",
         false, "cannot write DIR/frame-1.bmp: File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The row's index names its folder, 0, 1 and so on, so no case sees files that another has
        // left.
        const std::string folder = dir.file(std::to_string(&c - cases));
        ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
        std::string command = c.command, line = c.line;
        // DIR can occur twice in a command, so the search runs until none is left. It starts again
        // from the front each time, and so ends only if the folder's own path does not contain
        // DIR.
        for (std::string* text : {&command, &line})
            for (size_t at; (at = text->find("DIR")) != std::string::npos;)
                text->replace(at, 3, folder);
        const RUN result = run(command);
        const bool bmp = command.find("--bmp") != std::string::npos;
        const std::string frame = file_text(folder + (bmp ? "/frame-1.bmp" : "/frame-1.png"));
        if (c.written) {
            EXPECT_EQ(0, result.status) << result.errors;
            // 54 bytes of headers and 320 * 240 * 3 of pixels; rows of 960 bytes need no padding
            // to a multiple of 4. A PNG file's size depends on its compression, so there 0 is
            // compared with 0.
            EXPECT_EQ(bmp ? 230454u : 0u, bmp ? frame.size() : 0u);
            EXPECT_EQ(0u, frame.rfind(bmp ? "BM" : "\x89PNG", 0));
        } else {
            EXPECT_EQ(1, result.status);
            EXPECT_EQ("capture: " + line, result.errors);
            EXPECT_EQ("", frame); // nothing under the frame's name, whole or cut
        }
        // Holds for both outcomes: neither a finished frame nor a failed one may leave data under
        // the .part name.
        EXPECT_EQ("", file_text(folder + (bmp ? "/frame-1.bmp.part" : "/frame-1.png.part")));
    }
}

TEST(Capture, TheGoldenDigestsScriptGivesEveryGoldenFrame) {
    // The checks outside the C++ tests (the architectures check, the package's autopkgtest) hold
    // builds to what this script prints.
    std::string frames, lines;
    // The lines are built in the order of kGoldenFrames, which has to be ascending, as the tool
    // prints its digests in frame order.
    for (const auto& [frame, digest] : kGoldenFrames) {
        char line[64];
        std::snprintf(line, sizeof line, "frame %d %016llx\n", frame,
                      static_cast<unsigned long long>(digest));
        lines += line;
        frames += " " + std::to_string(frame);
    }
    const RUN script = run("sh " SOURCE_DIR "/tests/golden-digests.sh");
    EXPECT_EQ(0, script.status) << script.errors;
    EXPECT_EQ(lines, script.output);
    std::string drawn;
    // The same frames are asked of the tool directly, so the script's list of frames and the
    // digests are each held to the table. The list begins with a space, which separates it from
    // the option.
    EXPECT_EQ(0, capture("--digest" + frames, &drawn));
    EXPECT_EQ(lines, drawn);
}

} // namespace raydemo
