// The demo's frames as digests (capture --digest): what
// `build/release/capture --digest 1 2 45 90 180 359 360 361` prints. They were checked
// against an independent rendering written straight from the definitions of the pipeline, and
// frame 90 by eye. To change the picture on purpose: change the per-pixel definition
// (src/definition) and wherever the fast frame reproduces it, until every variant matches the
// per-pixel path byte for byte again (FRAMES_OF_VARIANT); look at the new frames
// (capture --png DIR 1-360); then put the digests that capture prints here.
#pragma once

#include <cstdint>
#include <map>

namespace raydemo {

const std::map<int, std::uint64_t> kGoldenFrames = {
    {1, 0xd282be22bee4134cull},   {2, 0x7514b941ce88bb07ull},   {45, 0x5a5fc98c9ea53bddull},
    {90, 0x02f7baf3db575160ull},  {180, 0x9f1c123740b44874ull}, {359, 0x0947c7d28eaef2f3ull},
    {360, 0x48f4f7d9d81d05cdull}, {361, 0x0e8f3f76e830a2d4ull},
};

} // namespace raydemo
