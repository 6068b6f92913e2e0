#include "kernels.h"

namespace {

// The variants built, widest first: the build defines FAST_HAS_<TARGET> for each target it
// compiles the kernels for.
const FAST_KERNELS* const kVariants[] = {
#if defined(FAST_HAS_AVX512)
    &fast_avx512::kernels,
#endif
#if defined(FAST_HAS_AVX2)
    &fast_avx2::kernels,
#endif
#if defined(FAST_HAS_SSE2)
    &fast_sse2::kernels,
#endif
#if defined(FAST_HAS_NEON)
    &fast_neon::kernels,
#endif
#if defined(FAST_HAS_GENERIC)
    &fast_generic::kernels,
#endif
};

} // namespace

int fast_variant_count() { return sizeof kVariants / sizeof kVariants[0]; }

const FAST_KERNELS& fast_variant(int index) { return *kVariants[index]; }

// Where a variant needs more than the build's baseline, the processor's own report decides, which
// the compiler's runtime reads with cpuid and with xgetbv, the latter telling whether the system
// saves the wide registers across a switch of threads.
bool runs_here(const FAST_KERNELS& variant) {
#if defined(FAST_HAS_AVX512)
    if (&variant == &fast_avx512::kernels)
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
               __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
#endif
#if defined(FAST_HAS_AVX2)
    if (&variant == &fast_avx2::kernels) return __builtin_cpu_supports("avx2");
#endif
    (void)variant;
    return true;
}

const FAST_KERNELS& chosen_variant() {
    static const FAST_KERNELS& chosen = []() -> const FAST_KERNELS& {
        for (const FAST_KERNELS* variant : kVariants)
            if (runs_here(*variant)) return *variant;
        return *kVariants[fast_variant_count() - 1];
    }();
    return chosen;
}
