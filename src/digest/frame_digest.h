// A 64-bit digest of a drawn frame, for comparing frames without storing them: the capture tool
// prints it, and the tests hold frames to it.
#pragma once

#include <cstdint>

#include "demo.h"
#include "fnv1a.h"

namespace raydemo {

// FNV-1a over the frame's 320 x 240 pixel values, top row first, rows `pitch` bytes apart, each
// value as 4 little-endian bytes.
inline std::uint64_t frame_digest(const std::uint32_t* pixels, int pitch) {
    std::uint64_t hash = kFnv1aStart;
    for (int y = 0; y < kScreenHeight; ++y) {
        const std::uint32_t* row = pixels + y * (pitch / 4);
        for (int x = 0; x < kScreenWidth; ++x) {
            for (int byte = 0; byte < 4; ++byte)
                hash = fnv1a(hash, static_cast<std::uint8_t>(row[x] >> (8 * byte)));
        }
    }
    return hash;
}

} // namespace raydemo
