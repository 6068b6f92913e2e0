// The capture tool where the build has no FFmpeg libraries: the Windows build and the builds of
// the frames alone.
#include "video.h"

namespace raydemo {

const char* video_unavailable() {
    return "this build has no video: FFmpeg's libraries were not there to build it with";
}

std::string video_name_problem(const std::string& /*path*/) { return ""; }

int write_video(const VIDEO_ASKED& /*asked*/) { return 2; }

} // namespace raydemo
