#pragma once

#include "engine/base/math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

class Camera;
class DrawableSet;
class DrawList;

/// Who sees a drawable, and when its turn comes: by sorting layer, then by order, then from far to near.
struct DrawPlacement {
    bool overlay = false;                ///< Drawn in screen pixels over every camera, and by none of them.
    const Camera* onlyCamera = nullptr;  ///< When set, that camera sees it whatever its layer, and no other does.
    int layer = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    std::optional<Bounds> bounds;  ///< In the world. With none it is never culled, and counts as nearest.
};

/// Anything that the renderer draws. A component that stands in the world derives from `Visual` instead, which does
/// all of this but `Draw`.
class Drawable {
public:
    Drawable() = default;
    Drawable(const Drawable&) = delete;
    Drawable& operator=(const Drawable&) = delete;

    /// Asked once for each frame that is drawn.
    virtual DrawPlacement Placement() const = 0;
    /// Called for each camera that sees it. It must not show, hide or destroy anything.
    virtual void Draw(DrawList& list) = 0;

protected:
    virtual ~Drawable() { StopDrawing(); }

    /// Call these when enabled and disabled. Either may be called twice.
    void StartDrawing();
    void StopDrawing();

private:
    friend class DrawableSet;

    DrawableSet* set = nullptr;
    std::size_t indexInSet = 0;
    std::uint64_t serial = 0;  ///< Settles ties in the order, so that nothing flickers.
};

/// The application's drawables: `Shared<DrawableSet>()`.
class DrawableSet {
public:
    ~DrawableSet();

    std::span<Drawable* const> All() const { return members; }
    static std::uint64_t SerialOf(const Drawable& drawable) { return drawable.serial; }

private:
    friend class Drawable;

    std::vector<Drawable*> members;
    std::uint64_t lastSerial = 0;
};

}  // namespace engine
