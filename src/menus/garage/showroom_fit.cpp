#include "menus/garage/showroom_fit.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/platform/screen.h"
#include "menus/garage/garage_support.h"
#include "menus/garage/ui_garage_page.h"
#include "ui/core/ui_manager.h"

ENGINE_TYPE(ShowroomFit);

void ShowroomFit::Describe(engine::TypeBuilder<ShowroomFit>& type) {
    type.Field("stage", &ShowroomFit::stage)
        .Field("designAspect", &ShowroomFit::designAspect)
        .Field("below", &ShowroomFit::below)
        .Field("frontDrop", &ShowroomFit::frontDrop)
        .Field("belowAt", &ShowroomFit::belowAt);
}

void ShowroomFit::OnFrame() {
    if (stage.empty()) return;
    if (setScales.empty()) {
        for (const auto& part : stage) setScales.push_back(part->LocalScale());
        for (const auto& part : below) setPlaces.push_back(part->LocalPosition());
    }
    // The camera's width grows with the aspect at a fixed height, and the stage grows as much.
    const float growth = std::max(1.0f, engine::Screen().Aspect() / designAspect);
    for (std::size_t i = 0; i < stage.size(); ++i) stage[i]->SetLocalScale(setScales[i] * growth);
    // Up to the design's shape the stage keeps its share of the width, and the interface its distance from the
    // middle: what stands below follows the stage across. Wider, that row comes down towards the buttons in the
    // corner, so it gives the move up again, and stands where the scene set it by a quarter wider than the design.
    constexpr float kMoveGoneAtGrowth = 1.25f;
    const float share = garage::ViewportX(stage.front()->Position());
    const float follows = std::clamp((kMoveGoneAtGrowth - growth) / (kMoveGoneAtGrowth - 1), 0.0f, 1.0f);
    const float across = ((share - 0.5f) * 2 * UIManager::Instance()->HalfScreen().x - belowAt) * follows;
    for (std::size_t i = 0; i < below.size(); ++i) {
        engine::Vec3 place = below[i]->LocalPosition();
        place.x = setPlaces[i].x + across;
        place.y = setPlaces[i].y - (growth - 1) * frontDrop;
        below[i]->SetLocalPosition(place);
    }
    if (const auto garage = GetComponent<UIGaragePage>()) garage->scrollerOffset = share;
}
