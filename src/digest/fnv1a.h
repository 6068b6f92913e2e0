// FNV-1a, 64 bits: the one hash by which frames and sounds are compared, here, in the tests and
// on the web page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace raydemo {

// The hash of no bytes, from which every digest starts.
constexpr std::uint64_t kFnv1aStart = 0xcbf29ce484222325u;

inline std::uint64_t fnv1a(std::uint64_t hash, std::uint8_t byte) {
    return (hash ^ byte) * 0x100000001b3u;
}

inline std::uint64_t fnv1a(std::uint64_t hash, const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        hash = fnv1a(hash, bytes[i]);
    return hash;
}

// A digest as it is printed and compared: 16 hexadecimal digits.
inline std::string digest_text(std::uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace raydemo
