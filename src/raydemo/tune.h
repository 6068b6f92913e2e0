// Where raydemo finds the demo's tune, tune.wav: beside the program, as in the build's folder and
// the Windows zip, or where an installation puts it, relative to the program's folder.
#pragma once

#include <string>

namespace raydemo {

// The tune's path; empty, with `looked` saying where it was looked for, where it is nowhere.
std::string find_tune(std::string* looked);

} // namespace raydemo
