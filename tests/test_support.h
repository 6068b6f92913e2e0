// Scaffolding that several tests share.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace raydemo {

// A directory of a test's own, in the system's folder for temporary files, removed with
// everything in it when the test ends; its path is empty where none could be made.
struct TEMP_DIR {
    TEMP_DIR() {
        std::error_code error;
        const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path.empty() && !error; ++attempt) {
            const std::filesystem::path candidate =
                temporary / ("raydemo_test." + std::to_string(random()));
            if (std::filesystem::create_directory(candidate, error)) path = candidate.string();
        }
    }
    ~TEMP_DIR() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    TEMP_DIR(const TEMP_DIR&) = delete;
    TEMP_DIR& operator=(const TEMP_DIR&) = delete;

    std::string file(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

// The same double to the bit.
inline bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The same value to the bit, 0 and -0 apart; any NaN is the same as any other, since which of two
// NaNs an operation passes on is the processor's choice and never reaches a pixel.
inline bool same_value(double a, double b) {
    if (a != a || b != b) return a != a && b != b;
    return same_bits(a, b);
}

// Compares colours channel by channel; works for any record with r, g and b.
template <class Color> void expect_rgb(Color expected, Color actual) {
    EXPECT_EQ(expected.r, actual.r);
    EXPECT_EQ(expected.g, actual.g);
    EXPECT_EQ(expected.b, actual.b);
}

} // namespace raydemo
