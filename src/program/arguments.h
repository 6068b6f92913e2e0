// Reading a program's arguments: what the capture tool and the benchmark take alike.
#pragma once

#include <cstdlib>

namespace raydemo {

// A whole number from `low` to `high` that is the whole of `text`, into `value`; false, and
// `value` as it was, where `text` is anything else.
inline bool parse_whole_number(const char* text, int low, int high, int* value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < low || parsed > high) return false;
    *value = static_cast<int>(parsed);
    return true;
}

} // namespace raydemo
