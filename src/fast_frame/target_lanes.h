// The target's lanes and the ray steps for them; included inside the target's namespace, in the
// region FAST_TARGET_BEGIN opens (target.h).
#pragma once

#if defined(FAST_TARGET_AVX512)
#include "avx512.h"
#elif defined(FAST_TARGET_AVX2)
#include "avx2.h"
#elif defined(FAST_TARGET_SSE2)
#include "sse2.h"
#elif defined(FAST_TARGET_NEON)
#include "neon.h"
#elif defined(FAST_TARGET_GENERIC)
#include "generic.h"
#endif
#include "common.h"

#include "ray_steps.h"
