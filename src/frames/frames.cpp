/*
 * Draws a run of frames in order on one renderer, handing each to a callback, and prints frame
 * digests. It also writes files through a temporary name, so a failed write leaves an earlier file
 * at the path untouched.
 */
#include "frames.h"

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "kernels.h"

namespace raydemo {

bool draw_frames(const char* program, const FAST_KERNELS& variant, int threads, int last,
                 FRAME_TARGET target, const std::function<bool(int frame)>& drawn) {
    RENDERER renderer(create_fast_renderer_for(threads, variant));
    if (!renderer) {
        std::fprintf(stderr, "%s: not enough memory to draw frames\n", program);
        return false;
    }
    DEMO_STATE demo = start_demo();
    for (int frame = 1; frame <= last; ++frame) {
        advance_frame(&demo);
        render_frame_fast(renderer.get(), &demo, target);
        if (!drawn(frame)) return false;
    }
    return true;
}

bool write_whole_file(const std::string& path, const std::vector<unsigned char>& bytes,
                      std::string* why) {
    const std::string part = path + ".part";
    // Cleared so that an older error cannot pass for this one; if it is still 0 after a failed
    // write, EIO is reported.
    errno = 0;
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (!file) {
        *why = std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    int error = errno;
    // Closing flushes what is still buffered, so a full disk may show only here. The close's error
    // is taken only if the write succeeded, which keeps the first failure's reason.
    if (std::fclose(file) != 0 && written) written = false, error = errno;
    std::error_code failed;
    if (written) std::filesystem::rename(part, path, failed);
    if (written && !failed) return true;
    *why = failed ? failed.message() : std::strerror(error ? error : EIO);
    std::remove(part.c_str());
    return false;
}

void print_frame_digest(int frame, FRAME_TARGET target) {
    std::printf("frame %d %016" PRIx64 "\n", frame, frame_digest(target.pixels, target.pitch));
}

} // namespace raydemo
