# The vector targets: the one list from which the build compiles the fast frame's kernels, and
# their tests, once for each target of this processor family, writes the program's table of
# variants (targets.h) and tells the instruction test where wide instructions may be. Adding or
# removing a target is a line here, and a lane header for a new one (lanes.h says what it defines).
#
# Widest first: the demo draws with the first that the processor runs. Columns: the name; the
# processor families it is built for (RAYDEMO_FAMILY, from the top-level CMakeLists.txt); its
# lane header; the compiler's header of its intrinsics; the instruction-set extensions it needs
# beyond the family's baseline, as GCC, Clang, __builtin_cpu_supports and /proc/cpuinfo name
# them, switched on for its kernels alone (target.h) and asked of the processor before they run.
#
#             name     families                  lanes      intrinsics     extensions
vector_target(avx512  "x86-64"                   avx512.h   immintrin.h    "avx512f avx512dq avx512bw avx512vl")
vector_target(avx2    "x86-64"                   avx2.h     immintrin.h    "avx2")
vector_target(sse2    "x86-64 x86 wasm"          sse2.h     emmintrin.h    "")
vector_target(neon    "arm64"                    neon.h     arm_neon.h     "")
vector_target(generic "x86-64 x86 arm64 other"   generic.h  ""             "")
