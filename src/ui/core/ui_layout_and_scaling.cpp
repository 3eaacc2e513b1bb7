/*
 * Fits an element to the screen by changing its local scale and its place along the camera's x
 * axis. Each fit starts from the designed pose, which is saved just before it and put back before
 * the next, so fits don't add up. UIManager supplies the two scales and decides when to fit.
 */
#include "ui/core/ui_layout_and_scaling.h"

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "ui/core/ui_manager.h"

ENGINE_TYPE(UILayoutAndScaling);
ENGINE_ENUM(UILayoutAndScaling::LayoutType, None, Outer, Inner);
ENGINE_ENUM(UILayoutAndScaling::ScalingType, None, KeepPixelSize, KeepScreenSize, Scale, KeepScreenSizeMin);

void UILayoutAndScaling::Describe(engine::TypeBuilder<UILayoutAndScaling>& type) {
    type.Field("xLayout", &UILayoutAndScaling::xLayout)
        .Field("yLayout", &UILayoutAndScaling::yLayout)
        .Field("scalingType", &UILayoutAndScaling::scalingType);
}

void UILayoutAndScaling::OnEnable() {
    ResetLayoutAndScaling();
    if (const auto manager = UIManager::Instance()) manager->AddLayout(*this);
}

void UILayoutAndScaling::OnDisable() {
    if (const auto manager = UIManager::Instance()) manager->RemoveLayout(*this);
}

void UILayoutAndScaling::ResetLayoutAndScaling() {
    // The flag tells that a saved pose exists. Moves made since the fit are lost here.
    if (!std::exchange(doReset, false)) return;
    Owner().SetLocalPosition(initialPivot);
    Owner().SetLocalScale(initialScale);
}

void UILayoutAndScaling::UpdateLayoutAndScaling(float heightScale, float aspectScale) {
    ResetLayoutAndScaling();
    doReset = true;
    initialPivot = Owner().LocalPosition();
    initialScale = Owner().LocalScale();
    ApplyScaling(heightScale, aspectScale);
    if (xLayout != LayoutType::None) ApplyLayout(aspectScale);
}

void UILayoutAndScaling::ApplyScaling(float heightScale, float aspectScale) {
    // Replaces the designed scale and does not multiply it.
    const auto scaleEvenly = [&](float scale) { Owner().SetLocalScale({scale, scale, 1}); };
    switch (scalingType) {
        case ScalingType::None: return;
        case ScalingType::KeepPixelSize: return scaleEvenly(heightScale);
        case ScalingType::KeepScreenSize: return scaleEvenly(aspectScale);
        case ScalingType::Scale: return Owner().SetLocalScale({aspectScale, 1, 1});
        case ScalingType::KeepScreenSizeMin: return scaleEvenly(std::min(aspectScale, 1.0f));
    }
}

void UILayoutAndScaling::ApplyLayout(float aspectScale) {
    const UIManager& manager = *UIManager::Instance();
    const engine::SceneObject& camera = manager.UICamera()->Owner();
    // Only the direction is converted, so x is measured from the world's origin and not from the
    // camera.
    engine::Vec3 place = camera.DirectionToLocal(Owner().Position());
    if (xLayout == LayoutType::Inner) {
        place.x *= aspectScale;
    } else {
        const float halfWidth = manager.HalfScreen().x;
        // halfWidth / aspectScale is half the design's width. With 2 and 4/3 that is 1.5, so an
        // element at 1.2 moves out by 0.5 to 1.7 and stays 0.3 from the edge.
        place.x += engine::Sign(place.x) * (halfWidth - halfWidth / aspectScale);
    }
    Owner().SetPosition(camera.DirectionToWorld(place));
}
