#include "divider.h"

namespace raydemo {

DIVIDER_COUNT divider_count;

void count_division() { ++divider_count.divisions; }
void count_root() { ++divider_count.roots; }

// Each target's counted kernels and divider pace, in namespaces of their own.
#define RAYDEMO_DECLARE_YARDSTICK(name, runs)                                                      \
    namespace fast_##name##_counted {                                                              \
        extern const FAST_KERNELS kernels;                                                         \
    }                                                                                              \
    namespace fast_##name {                                                                        \
        DIVIDER_PACE divider_pace();                                                               \
    }
RAYDEMO_TARGETS(RAYDEMO_DECLARE_YARDSTICK)
#undef RAYDEMO_DECLARE_YARDSTICK

DIVIDER_YARDSTICK divider_yardstick(const FAST_KERNELS& variant) {
#define RAYDEMO_YARDSTICK(name, runs)                                                              \
    if (&variant == &fast_##name::kernels)                                                         \
        return {&fast_##name##_counted::kernels, fast_##name::divider_pace};
    RAYDEMO_TARGETS(RAYDEMO_YARDSTICK)
#undef RAYDEMO_YARDSTICK
    return {nullptr, nullptr};
}

} // namespace raydemo
