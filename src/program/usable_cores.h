// How many cores a process may keep busy, which each platform's cores.cpp tells: the one part of
// the platform (platform.h) that needs no SDL, for the tools that draw frames without it.
#pragma once

namespace raydemo {

// How many cores this process may keep busy: at least 1.
int usable_cores();

} // namespace raydemo
