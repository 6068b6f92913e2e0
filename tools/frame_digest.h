// A 64-bit digest of a rendered frame, for comparing frames without storing them.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "demo.h"

// FNV-1a over the frame's 320 x 240 pixel values, top row first, each as 4 little-endian bytes.
inline std::uint64_t frame_digest(const SDL_Surface* surface) {
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = 0; y < kScreenHeight; ++y) {
        const Uint8* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < kScreenWidth; ++x) {
            Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
            for (int byte = 0; byte < 4; ++byte) {
                hash ^= (pixel >> (8 * byte)) & 0xFF;
                hash *= 1099511628211ull;
            }
        }
    }
    return hash;
}
