# Cross-compiling for Linux on another processor with Debian's cross compiler for it, named by its
# GNU triplet in RAYDEMO_CROSS: i686-linux-gnu, arm-linux-gnueabihf, powerpc64le-linux-gnu,
# s390x-linux-gnu or aarch64-linux-gnu (tools/check-architectures.sh). Libraries and headers are
# looked for only under CMAKE_FIND_ROOT_PATH, to which the compiler's own folder is added.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RAYDEMO_CROSS)
if(NOT RAYDEMO_CROSS)
  message(FATAL_ERROR "RAYDEMO_CROSS must name the GNU triplet to build for, such as i686-linux-gnu")
endif()
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${RAYDEMO_CROSS}")
set(CMAKE_C_COMPILER ${RAYDEMO_CROSS}-gcc)
set(CMAKE_CXX_COMPILER ${RAYDEMO_CROSS}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${RAYDEMO_CROSS})
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${RAYDEMO_CROSS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
