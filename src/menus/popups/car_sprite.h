#pragma once

#include <span>

#include "data/records.h"
#include "engine/scene/component.h"

namespace engine {
class Sprite;
}

/// The picture of a car that can be won.
struct CarSprite {
    static void Describe(engine::TypeBuilder<CarSprite>& type);

    /// Empty for a car that the list lacks.
    static engine::Ref<engine::Sprite> Find(std::span<const CarSprite> list, config::CarId car);

    config::CarId type = config::CarId::None;
    engine::Ref<engine::Sprite> icon;
};
