/*
 * Lists the kernel tables built in and picks the first whose own check says it runs here.
 */
#include "kernels.h"

namespace raydemo {

namespace {

struct VARIANT {
    const FAST_KERNELS* kernels;
    bool (*runs_here)();
};

// The variants built, widest first, from the list of targets (targets.h).
#define RAYDEMO_VARIANT(name, runs) {&fast_##name::kernels, [] { return bool(runs); }},
const VARIANT kVariants[] = {RAYDEMO_TARGETS(RAYDEMO_VARIANT)};
#undef RAYDEMO_VARIANT

constexpr int kVariantCount = sizeof kVariants / sizeof kVariants[0];

} // namespace

int fast_variant_count() { return kVariantCount; }

// The index runs from 0 to fast_variant_count() - 1.
const FAST_KERNELS& fast_variant(int index) { return *kVariants[index].kernels; }

// Matches by address, so a copy of a listed table gives false.
bool runs_here(const FAST_KERNELS& variant) {
    for (const VARIANT& built : kVariants)
        if (built.kernels == &variant) return built.runs_here();
    return false;
}

const FAST_KERNELS& chosen_variant() {
    // Settled at the first call and kept, initialised once even if threads arrive together.
    static const FAST_KERNELS& chosen = []() -> const FAST_KERNELS& {
        for (const VARIANT& variant : kVariants)
            if (variant.runs_here()) return *variant.kernels;
        // With no check passed, the last entry is taken.
        return *kVariants[kVariantCount - 1].kernels;
    }();
    return chosen;
}

} // namespace raydemo
