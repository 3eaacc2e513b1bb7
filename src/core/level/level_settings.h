#pragma once

#include "engine/scene/component.h"

/// Numbers that a level's designer can set for its player.
class LevelSettings : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LevelSettings>& type);

    float MaxPlayerSpeed() const { return maxPlayerSpeed; }

    float playerSpeed = 30;
    float playerMaxEnergy = 100;
    float maxPlayerSpeed = 50;
};
