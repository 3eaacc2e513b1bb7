/*
 * Draws a resizable panel as a grid of nine sprites cut from one. The pieces are built once,
 * hidden, and from then on only moved and scaled: layout is redone when the size or pivot differs
 * from the last one laid out, and the pose is copied when the owner's has changed. Because the
 * pieces hang under a separate root object, the panel has to show, hide, place and destroy them
 * itself. Without a sprite at creation there are no pieces, and the other steps pass over them.
 */
#include "ui/core/ui_nine_slice.h"

#include "engine/animation/clip_player.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "ui/core/ui_manager.h"

using engine::Rect;
using engine::Vec2;

ENGINE_TYPE(UINineSlice);

void UINineSlice::Describe(engine::TypeBuilder<UINineSlice>& type) {
    type.Field("material", &UINineSlice::material)
        .Field("sprite", &UINineSlice::sprite)
        .Field("color", &UINineSlice::color)
        .Field("coreRect", &UINineSlice::coreRect)
        .Field("width", &UINineSlice::width)
        .Field("height", &UINineSlice::height)
        .Field("pivot", &UINineSlice::pivot)
        .Field("sortingLayerID", &UINineSlice::sortingLayerID)
        .Field("sortingOrder", &UINineSlice::sortingOrder)
        .Method("ApplyParameters", &UINineSlice::ApplyParameters);
}

void UINineSlice::OnCreate() {
    if (!sprite) return;
    spriteTexRect = sprite->rect;
    pixelsToUnit = 1 / sprite->pixelsPerUnit;
    // Keeps the core inside the sprite, so no slice gets a negative size. In a sprite 30 wide, a
    // core from 10 to 40 ends at 30 and the right column is empty. This must come before
    // CreateSlices, which cuts along these edges.
    const Vec2 min = glm::clamp(coreRect.Min(), Vec2(0), spriteTexRect.Size());
    const Vec2 max = glm::clamp(coreRect.Max(), min, spriteTexRect.Size());
    coreRect = {min.x, min.y, max.x - min.x, max.y - min.y};
    CreateSlices();
    ApplyParameters();
    anim = Owner().GetComponentInParent<engine::ClipPlayer>();
}

void UINineSlice::CreateSlices() {
    slicesParent = engine::CreateObject(Owner().Name() + "_slices");
    engine::KeepAcrossScenes(*slicesParent);
    // Hidden until OnEnable has laid the pieces out and placed them.
    slicesParent->SetActive(false);
    for (int i = 0; i < std::ssize(sliceRenderers); ++i) {
        const engine::Ref<engine::SceneObject> piece = engine::CreateObject(fmt::format("slice{}", i), slicesParent);
        piece->SetLayer(Owner().Layer());
        sliceRenderers[i] = piece->AddComponent<engine::SpriteRenderer>();
        // The zero pivot puts each piece's origin at its lower left corner, which is what
        // UpdateSlices positions.
        sliceRenderers[i]->sprite =
            engine::Assets().Create<engine::Sprite>(sprite->texture, GetSliceRect(i), Vec2(0), sprite->pixelsPerUnit);
    }
}

void UINineSlice::OnEnable() {
    if (const auto manager = UIManager::Instance()) manager->AddNineSlice(*this);
    if (!slicesParent) return;
    slicesParent->SetActive(true);
    // Layout and pose are brought up to date at once, so the panel does not appear where it stood
    // before it was hidden.
    UpdateSlices();
    FollowOwner();
}

void UINineSlice::OnDisable() {
    if (const auto manager = UIManager::Instance()) manager->RemoveNineSlice(*this);
    if (slicesParent) slicesParent->SetActive(false);
}

void UINineSlice::OnDestroy() {
    for (const auto& renderer : sliceRenderers) {
        // These sprites were created for this panel alone, and are reached through the renderers,
        // so they go before the parent does.
        if (renderer) engine::DestroyNow(renderer->sprite);
    }
    engine::DestroyNow(slicesParent);
}

void UINineSlice::ApplyParameters() {
    for (const auto& renderer : sliceRenderers) {
        if (!renderer) continue;
        renderer->color = color;
        renderer->SetMaterial(material);
        renderer->sortingLayer = sortingLayerID;
        renderer->sortingOrder = sortingOrder;
    }
}

// Reads the sprite itself, not the rectangle stored by OnCreate, so it also works before creation.
engine::Vec4 UINineSlice::Border() const {
    return sprite ? engine::Vec4(coreRect.Min(), sprite->rect.Size() - coreRect.Max()) : engine::Vec4(0);
}

Rect UINineSlice::GetSliceRect(int index) const {
    // Four cuts on each axis bound three columns and three rows. For a 32 by 32 sprite at (64, 0)
    // in its texture, with a core of 16 by 16 at (8, 8), the cuts are 0, 8, 24 and 32. Index 5 is
    // column 2, row 1, which gives x 88, y 8, width 8 and height 16.
    const std::array cuts{Vec2(0), coreRect.Min(), coreRect.Max(), spriteTexRect.Size()};
    const int column = index % kSide, row = index / kSide;
    return {spriteTexRect.x + cuts.at(column).x, spriteTexRect.y + cuts.at(row).y,
            cuts.at(column + 1).x - cuts.at(column).x, cuts.at(row + 1).y - cuts.at(row).y};
}

void UINineSlice::UpdateSlices() {
    const Rect panel{-pivot.x, -pivot.y, width, height};
    // The pieces are placed relative to their parent, so a mere move of the panel needs no new
    // layout.
    if (!slicesParent || laidOut == panel) return;
    laidOut = panel;

    // A panel smaller than its borders, such as a bar that is nearly empty, squeezes them.
    const Vec2 size = glm::max(panel.Size(), Vec2(0));
    const Vec2 borders = (spriteTexRect.Size() - coreRect.Size()) * pixelsToUnit;
    const Vec2 core = coreRect.Size() * pixelsToUnit;
    Vec2 squeeze, stretch;
    for (int axis = 0; axis < 2; ++axis) {
        // Takes both borders of the axis together. With borders of 0.16 units in all, a panel 0.08
        // wide squeezes them to half. Borders of zero never reach the division, as the size is not
        // negative.
        squeeze[axis] = size[axis] < borders[axis] ? size[axis] / borders[axis] : 1;
        // The core fills what the borders leave. A core of 0.16 in a panel 1 wide, with the same
        // borders, is scaled by 0.84 / 0.16 = 5.25.
        stretch[axis] = core[axis] > 0 ? std::max(size[axis] - borders[axis], 0.0f) / core[axis] : 0;
    }
    const Vec2 coreStart = coreRect.Min() * pixelsToUnit * squeeze;
    // The last start is where the stretched core ends. With 0.08 on each side and a width of 1 it
    // is 0.08 + 0.84 = 0.92, so the far border ends exactly at 1.
    const std::array starts{Vec2(0), coreStart, coreStart + core * stretch};
    const std::array scales{squeeze, stretch, squeeze};
    for (int i = 0; i < std::ssize(sliceRenderers); ++i) {
        const int column = i % kSide, row = i / kSide;
        engine::SceneObject& piece = sliceRenderers[i]->Owner();
        piece.SetLocalPosition({panel.x + starts[column].x, panel.y + starts[row].y, 0});
        piece.SetLocalScale({scales[column].x, scales[row].y, 1});
    }
}

void UINineSlice::LateUpdateSlices() {
    if (slicesParent && Owner().PoseChanged()) FollowOwner();
    // A playing clip may change colour or sorting without calling ApplyParameters, so they are
    // applied each time while it runs.
    if (anim && anim->IsPlaying()) ApplyParameters();
}

void UINineSlice::FollowOwner() {
    slicesParent->SetPose(Owner().Position(), Owner().Rotation());
    // The parent hangs under nothing, so its local scale has to carry the owner's whole world
    // scale.
    slicesParent->SetLocalScale(Owner().WorldScale());
    Owner().ClearPoseChanged();
}

// Worked out from size and pivot, not from the pieces, so it also holds for a hidden panel.
engine::Bounds UINineSlice::GetBounds() const {
    return engine::Bounds::FromMinMax({-pivot, 0}, {Vec2(width, height) - pivot, 0}).Transformed(Owner().WorldMatrix());
}
