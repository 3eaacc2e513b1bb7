#pragma once

#include <vector>

#include "sound/sound_recipe.h"

namespace bake::sound {

/// Plays every track, adds the room, and brings the whole to the recipe's loudness without clipping. What rings past
/// the end of a loop is heard at its start. Gives one or two channels; throws std::runtime_error if they are silent.
std::vector<Samples> MixDown(const Recipe& recipe);

}  // namespace bake::sound
