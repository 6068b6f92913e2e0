// The target's lanes and the ray steps for them; included inside the target's namespace, in the
// region RAYDEMO_TARGET_BEGIN opens (src/lanes/target.h).
#pragma once

#include RAYDEMO_TARGET_LANES
#include "common.h"

#include "ray_steps.h"
