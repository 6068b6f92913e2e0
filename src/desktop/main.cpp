// The demo on Linux and the other POSIX systems, whose start-up calls main().
#include "program.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 0); }
