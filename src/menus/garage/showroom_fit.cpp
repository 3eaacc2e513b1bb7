#include "menus/garage/showroom_fit.h"

#include "engine/engine.h"
#include "engine/platform/screen.h"
#include "menus/garage/garage_support.h"
#include "menus/garage/ui_garage_page.h"

ENGINE_TYPE(ShowroomFit);

void ShowroomFit::Describe(engine::TypeBuilder<ShowroomFit>& type) {
    type.Field("stage", &ShowroomFit::stage)
        .Field("designAspect", &ShowroomFit::designAspect)
        .Field("below", &ShowroomFit::below)
        .Field("frontDrop", &ShowroomFit::frontDrop);
}

void ShowroomFit::OnFrame() {
    if (stage.empty()) return;
    if (setScales.empty()) {
        for (const auto& part : stage) setScales.push_back(part->LocalScale());
        for (const auto& part : below) setHeights.push_back(part->LocalPosition().y);
    }
    // The camera's width grows with the aspect at a fixed height, and the stage grows as much.
    const float growth = std::max(1.0f, engine::Screen().Aspect() / designAspect);
    for (std::size_t i = 0; i < stage.size(); ++i) stage[i]->SetLocalScale(setScales[i] * growth);
    for (std::size_t i = 0; i < below.size(); ++i) {
        engine::Vec3 place = below[i]->LocalPosition();
        place.y = setHeights[i] - (growth - 1) * frontDrop;
        below[i]->SetLocalPosition(place);
    }
    if (const auto garage = GetComponent<UIGaragePage>())
        garage->scrollerOffset = garage::ViewportX(stage.front()->Position());
}
