#pragma once

#include <array>
#include <optional>

#include "core/collections/intrusive_list.h"

namespace engine {
class ClipPlayer;
class Material;
class Sprite;
class SpriteRenderer;
}  // namespace engine

/// A panel of any size from one sprite, cut in nine around `coreRect`: the corners keep their size and the rest
/// stretches. The pieces are objects outside the hierarchy, made once, when the panel is created.
class UINineSlice : public IntrusiveListNode<UINineSlice> {
public:
    static void Describe(engine::TypeBuilder<UINineSlice>& type);

    /// Shows a change of colour, material or sorting. Changes of size, pivot and pose show by themselves.
    void ApplyParameters();
    engine::Bounds GetBounds() const;
    /// In the texture's pixels. Pieces go row by row from the bottom left, 0 to 8.
    engine::Rect GetSliceRect(int index) const;
    /// The pixels around the core: left, bottom, right, top. Zero without a sprite.
    engine::Vec4 Border() const;

    /// For the manager, during and after each frame.
    void UpdateSlices();
    void LateUpdateSlices();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Ref<engine::Material> material;
    engine::Ref<engine::Sprite> sprite;
    engine::Color color;
    engine::Rect coreRect;  ///< Pixels within the sprite.
    float width = 1, height = 1;
    engine::Vec2 pivot;  ///< The object's origin, from the panel's lower left corner.
    int sortingLayerID = 0, sortingOrder = 0;

private:
    static constexpr int kSide = 3;

    void CreateSlices();
    void FollowOwner();

    engine::Ref<engine::SceneObject> slicesParent;
    std::array<engine::Ref<engine::SpriteRenderer>, kSide * kSide> sliceRenderers;
    engine::Rect spriteTexRect;
    float pixelsToUnit = 0;
    std::optional<engine::Rect> laidOut;
    engine::Ref<engine::ClipPlayer> anim;
};
