// The capture tool where the build has no libpng: the Windows build, for which Debian serves no
// libpng to link, and whose source package for it lacks files on the mirror. BMP files hold the
// same pixels.
#include "png_file.h"

namespace raydemo {

const char* png_unavailable() {
    return "this build has no libpng to write PNG files with; --bmp writes the same pixels";
}

bool write_png_file(const std::string& /*path*/, int /*width*/, int /*height*/,
                    const std::uint32_t* /*pixels*/, std::string* why) {
    *why = png_unavailable();
    return false;
}

} // namespace raydemo
