// The picture's sines and cosines from the mathematics library, glibc's natively.
#include <cmath>

#include "trig.h"

namespace raydemo {

double picture_sin(double radians) { return std::sin(radians); }
double picture_cos(double radians) { return std::cos(radians); }

} // namespace raydemo
