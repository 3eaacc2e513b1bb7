#pragma once

#include <optional>
#include <string>

#include "engine/base/math.h"

namespace engine {

/// A component that a player can see or press. Play scripts find, read and tap things through this.
class Inspectable {
public:
    /// Its middle, in pixels from the bottom left; nothing while it does not show.
    virtual std::optional<Vec2> ScreenPlace() const = 0;
    /// Without markup.
    virtual std::string ShownText() const { return {}; }

protected:
    ~Inspectable() = default;
};

}  // namespace engine
