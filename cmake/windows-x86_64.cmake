# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix), as
# tools/build-windows.sh does. SDL 1.2 for Windows is found in CMAKE_FIND_ROOT_PATH, where that
# script builds it (the preset "windows").
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
# The posix flavour, whose C++ runtime has std::thread.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows aligns a thread's stack to 16 bytes only, and GCC may spill a 32- or 64-byte vector to
# it with an aligned move, which faults where the slot is not so aligned. The assembler makes
# every aligned vector move an unaligned one, as fast on aligned data (tests/instructions-test.sh
# checks the programs for any left).
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
# The C and C++ runtimes linked in, so that a program needs nothing beside it but SDL.dll.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
# The tests run under wine (tools/wine.sh).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../tools/wine.sh)
