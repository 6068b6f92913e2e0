#include "icon.h"

#include <algorithm>
#include <utility>

#include "demo.h"
#include "fast_frame.h"

namespace raydemo {

std::vector<std::uint32_t> icon_pixels(int side) {
    constexpr int kFrame = 90, kLeft = 50, kTop = 0, kSquare = 190;
    std::vector<std::uint32_t> icon;
    std::vector<std::uint32_t> frame(kScreenWidth * kScreenHeight);
    const FRAME_TARGET target = {frame.data(), 4 * kScreenWidth,
                                 pixel_format_from_masks(kRedMask, kGreenMask, kBlueMask, 0)};
    RENDERER renderer(create_fast_renderer(1));
    if (!renderer) return icon;
    DEMO_STATE demo = start_demo();
    for (int n = 1; n <= kFrame; ++n) {
        advance_frame(&demo);
        render_frame_fast(renderer.get(), &demo, target);
    }
    // Each of the icon's pixels is the mean of the part of the square that it stands for, or, in
    // an icon larger than the square, the one pixel of the square that it lies in.
    auto span = [side](int start, int k) {
        const int first = start + k * kSquare / side;
        return std::make_pair(first, std::max(first + 1, start + (k + 1) * kSquare / side));
    };
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            unsigned sum[3] = {}, count = 0;
            const auto rows = span(kTop, y), columns = span(kLeft, x);
            for (int fy = rows.first; fy < rows.second; ++fy)
                for (int fx = columns.first; fx < columns.second; ++fx, ++count) {
                    const std::uint32_t pixel = frame[fy * kScreenWidth + fx];
                    for (int c = 0; c < 3; ++c)
                        sum[c] += pixel >> (16 - 8 * c) & 0xFF;
                }
            icon.push_back((sum[0] / count) << 16 | (sum[1] / count) << 8 | sum[2] / count);
        }
    }
    return icon;
}

} // namespace raydemo
