#pragma once

#include "engine/render/visual.h"
#include "engine/scene/inspectable.h"

namespace engine {

class Sprite;

/// Draws a sprite in its object's xy plane, unlit and from both sides.
class SpriteRenderer : public Visual, public Inspectable {
public:
    static void Describe(TypeBuilder<SpriteRenderer>& type);
    Bounds LocalBounds() const override;
    std::optional<Vec2> ScreenPlace() const override;

    Ref<Sprite> sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    Vec2 size;  ///< Units. Unless zero, the sprite is stretched to it, and its border keeps its size.
    bool fog = false;

protected:
    void DrawLocal(DrawList& list) override;

private:
    Rect Area() const;
};

}  // namespace engine
