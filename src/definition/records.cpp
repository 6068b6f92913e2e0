#include "records.h"

#include "raycast.h"

namespace raydemo {

// Squares are formed as x * x, the correctly rounded square, which is what a correctly rounded
// pow(x, 2) gives. glibc's pow is off by one bit for a few arguments, and compilers replace
// pow(x, 2.0) by x * x only when optimising, so pow would make the picture depend on the build.

RGB blend(RGB a, RGB b) { return {(a.r + b.r) / 2, (a.g + b.g) / 2, (a.b + b.b) / 2}; }

RGB blend3(RGB a, RGB b, RGB c) {
    return {(a.r + b.r + c.r) / 3, (a.g + b.g + c.g) / 3, (a.b + b.b + c.b) / 3};
}

RGB light(RGB color, LIGHT first, LIGHT second) {
    // The factor is held as a 32-bit float on purpose: 35 / 100 becomes 0.3499999940..., so a
    // channel of 100 gives 34, not 35.
    float factor = static_cast<float>((first.intensity + second.intensity) / 100.0);
    if (factor > 1) factor = 1;
    return {static_cast<int>(color.r * static_cast<double>(factor)),
            static_cast<int>(color.g * static_cast<double>(factor)),
            static_cast<int>(color.b * static_cast<double>(factor))};
}

void normalize_ray(RAY* ray) { normalize(&ray->dx, &ray->dy, &ray->dz); }

double point_distance(EX_POINT a, EX_POINT b) {
    return vector_length(a.x - b.x, a.y - b.y, a.z - b.z);
}

} // namespace raydemo
