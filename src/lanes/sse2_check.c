// A 32-bit x86 build computes its doubles with SSE2, whose arithmetic is IEEE double as on every
// other processor; the x87 unit's wider intermediate results would put pixels of every frame
// wrong. A processor without SSE2 would fault on the first such instruction, so each program asks
// for it before anything else runs: this constructor comes first of the program's, and is itself
// compiled without SSE (src/lanes/CMakeLists.txt).
#define _GNU_SOURCE
#include <errno.h>
#include <stdio.h>
#include <unistd.h>

__attribute__((constructor(101))) static void require_sse2(void) {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("sse2")) return;
    fprintf(stderr, "%s: this build needs a processor with SSE2, and this one has none\n",
            program_invocation_short_name);
    _exit(1);
}
