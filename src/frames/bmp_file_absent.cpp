// The capture tool where the build has no SDL: a build of the frames alone, cross-built to prove
// them on another processor. PNG files hold the same pixels, where it has libpng.
#include "bmp_file.h"

namespace raydemo {

const char* bmp_unavailable() {
    return "this build has no SDL to write BMP files with; --png and --raw write the same pixels";
}

bool write_bmp_file(const std::string& /*path*/, const std::uint32_t* /*pixels*/,
                    std::string* why) {
    *why = bmp_unavailable();
    return false;
}

} // namespace raydemo
