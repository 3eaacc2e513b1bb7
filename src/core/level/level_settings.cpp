/*
 * Registers the player settings with the engine's reflection field by field, and the ocean type,
 * whose behaviour is all in its header.
 */
#include "core/level/level_settings.h"

#include "core/level/ocean_base.h"
#include "engine/reflection/describe.h"

ENGINE_TYPE(LevelSettings);
ENGINE_TYPE(Qel::Racing::OceanBase);

void LevelSettings::Describe(engine::TypeBuilder<LevelSettings>& type) {
    type.Field("playerSpeed", &LevelSettings::playerSpeed)
        .Field("playerMaxEnergy", &LevelSettings::playerMaxEnergy)
        .Field("maxPlayerSpeed", &LevelSettings::maxPlayerSpeed);
}
