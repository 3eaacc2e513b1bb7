#pragma once

// What nearly every component's .cpp file needs. Headers include only what they use: most often scene/component.h.

#include "engine/assets/asset_library.h"
#include "engine/platform/random.h"
#include "engine/reflection/describe.h"
#include "engine/scene/frame_time.h"
#include "engine/scene/scene.h"
#include "engine/scene/shared.h"
