// The sines and cosines that the picture is made with. The definition takes them from the
// mathematics library, and its frames are glibc's: other libraries round some of the cycle's
// sines a bit differently (musl, which the web build has, on 33 of its 931 sine arguments; the
// x87 instructions that mingw's library uses on 18 sines and cosines), and each such bit can turn
// a pixel between light and shadow. Built with GLIBC_TRIG_TABLE, as the web and Windows builds
// are, the picture takes glibc's values from a table of every argument it uses
// (glibc_trig_table.inc, made by src/generators/make_trig_table.cpp); otherwise the library's own.
#pragma once

#include <vector>

namespace raydemo {

double picture_sin(double radians);
double picture_cos(double radians);

// Every argument the picture takes a sine or cosine of, ascending, each once: the four angles of
// each frame of the cycle (cycle_angles) and the steps of the scroller's wave (scroller_wave).
std::vector<double> picture_trig_arguments();

// glibc's sine and cosine of each of those arguments, and of any other argument the library's.
struct TRIG_VALUES {
    double radians, sine, cosine;
};
extern const TRIG_VALUES glibc_trig_table[];
extern const int glibc_trig_table_size;
double glibc_sin(double radians);
double glibc_cos(double radians);

} // namespace raydemo
