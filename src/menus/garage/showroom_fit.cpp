#include "menus/garage/showroom_fit.h"

#include "engine/engine.h"
#include "engine/platform/screen.h"
#include "menus/garage/garage_support.h"
#include "menus/garage/ui_garage_page.h"

ENGINE_TYPE(ShowroomFit);

void ShowroomFit::Describe(engine::TypeBuilder<ShowroomFit>& type) {
    type.Field("stage", &ShowroomFit::stage).Field("designAspect", &ShowroomFit::designAspect);
}

void ShowroomFit::OnFrame() {
    if (stage.empty()) return;
    if (setScales.empty()) {
        for (const auto& part : stage) setScales.push_back(part->LocalScale());
    }
    // The camera's width grows with the aspect at a fixed height, and the stage grows as much.
    const float growth = std::max(1.0f, engine::Screen().Aspect() / designAspect);
    for (std::size_t i = 0; i < stage.size(); ++i) stage[i]->SetLocalScale(setScales[i] * growth);
    if (const auto garage = GetComponent<UIGaragePage>())
        garage->scrollerOffset = garage::ViewportX(stage.front()->Position());
}
