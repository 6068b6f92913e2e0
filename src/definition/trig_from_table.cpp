// The picture's sines and cosines from the table of glibc's (GLIBC_TRIG_TABLE).
#include "trig.h"

namespace raydemo {

double picture_sin(double radians) { return glibc_sin(radians); }
double picture_cos(double radians) { return glibc_cos(radians); }

} // namespace raydemo
