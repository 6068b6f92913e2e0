// The plain records in which the scene and its colours are described.
#pragma once

namespace raydemo {

// A colour. Channels are meant to lie in 0..255 but may leave that range on the way.
struct RGB {
    int r;
    int g;
    int b;
};

// A point light; `intensity` is a brightness in percent.
struct LIGHT {
    double x, y, z;
    RGB color; // read by nothing
    int intensity;
};

// A half-line; the direction must be of unit length wherever the ray is intersected.
struct RAY {
    double x, y, z;
    double dx, dy, dz;
};

struct SPHERE {
    double x, y, z;
    double radius;
    RGB color;
};

// A point that may or may not exist: `exists` is 0 when there is no point.
struct EX_POINT {
    double x, y, z;
    int exists;
};

RGB blend(RGB a, RGB b);
RGB blend3(RGB a, RGB b, RGB c);
// Scales a colour by the sum of the two lights' intensities, at most 1.
RGB light(RGB color, LIGHT first, LIGHT second);
void normalize_ray(RAY* ray);
double point_distance(EX_POINT a, EX_POINT b);

} // namespace raydemo
