/*
 * Moves texture offsets, or a shader timer, a little each frame so that surfaces seem to slide.
 * TexShiftManager and TextureShifter share Scroll, which works the offset out afresh from the
 * master clock's total time. ScrollingUVs and SetScrollSpeed add up frame deltas instead, so their
 * position depends on what they have stored so far. The manager works through a list of materials
 * that others hand to it, while the other three write to a material owned by their own object's
 * visual.
 */
#include "run/props/scrolling.h"

#include "core/math/qel_math.h"
#include "core/objects/unique_instance.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/visual.h"

ENGINE_TYPE(TexShiftManager);
ENGINE_TYPE(TextureShifter);
ENGINE_TYPE(ScrollingUVs);
ENGINE_TYPE(SetScrollSpeed);

namespace {

using Registration = Qel::Core::UniqueInstance<TexShiftManager>;

// Keeps nothing between calls. With dt 2, shift (0.25, 0) and 5 seconds on the clock, 2.5 periods
// have passed: a smooth scroll stands at 0.625, a stepped one at 2 whole shifts, 0.5.
void Scroll(const TexShiftManager::TexShiftDesc& desc) {
    if (!desc.material || desc.dt == 0) return;
    const float periods = TimeManager::Master().TotalTime() / desc.dt;
    const engine::Vec2 moved = desc.shift * (desc.smooth ? periods : std::floor(periods));
    engine::Material& material = *desc.material;
    for (int axis = 0; axis < 2; ++axis) {
        // The fraction keeps the offset from growing with the length of the run. An axis whose
        // scale is zero or negative is held at 0.
        material.textureOffset[axis] = material.textureScale[axis] > 0 ? Qel::Math::QelMath::Frac(moved[axis]) : 0;
    }
}

}  // namespace

void TexShiftManager::TexShiftDesc::Describe(engine::TypeBuilder<TexShiftDesc>& type) {
    type.Field("material", &TexShiftDesc::material)
        .Field("dt", &TexShiftDesc::dt)
        .Field("shift", &TexShiftDesc::shift)
        .Field("smooth", &TexShiftDesc::smooth);
}

void TexShiftManager::Describe(engine::TypeBuilder<TexShiftManager>& type) {
    type.Field("texShiftDescs", &TexShiftManager::texShiftDescs);
}

engine::Ref<TexShiftManager> TexShiftManager::Instance() {
    return Registration::Get();
}

void TexShiftManager::OnCreate() {
    Registration::Register(*this);
}

void TexShiftManager::OnFrame() {
    std::ranges::for_each(texShiftDescs, Scroll);
}

// Goes through RemoveMaterial rather than clearing the list, so that the materials, which outlive
// this component, get their offsets back.
void TexShiftManager::OnDestroy() {
    while (!texShiftDescs.empty()) RemoveMaterial(texShiftDescs.back().material);
    Registration::Unregister(*this);
}

void TexShiftManager::AddMaterial(engine::Ref<engine::Material> material, float dt, engine::Vec2 shift, bool smooth) {
    // One entry for each material added here; two would overwrite each other's offset every frame.
    const auto known = std::ranges::find(texShiftDescs, material, &TexShiftDesc::material);
    (known == texShiftDescs.end() ? texShiftDescs.emplace_back() : *known) = {material, dt, shift, smooth};
}

void TexShiftManager::RemoveMaterial(engine::Ref<engine::Material> material) {
    // The material comes by value, so erasing its entry cannot take it away before the next line.
    // One that was not listed keeps its offset.
    const auto removed = std::erase_if(texShiftDescs, [&](const auto& desc) { return desc.material == material; });
    if (removed > 0 && material) material->textureOffset = {};
}

void TextureShifter::Describe(engine::TypeBuilder<TextureShifter>& type) {
    type.Field("smooth", &TextureShifter::smooth)
        .Field("dt", &TextureShifter::dt)
        .Field("shift", &TextureShifter::shift)
        .Field("materialIndex", &TextureShifter::materialIndex);
}

void TextureShifter::OnFirstFrame() {
    // Fetched once, so a later change of materialIndex has no effect on OnFrame.
    materialToShift = GetComponent<engine::Visual>()->OwnMaterial(materialIndex);
}

void TextureShifter::OnFrame() {
    Scroll({materialToShift, dt, shift, smooth});
}

void ScrollingUVs::Describe(engine::TypeBuilder<ScrollingUVs>& type) {
    type.Field("materialIndex", &ScrollingUVs::materialIndex)
        .Field("uvAnimationRate", &ScrollingUVs::uvAnimationRate)
        .Field("textureName", &ScrollingUVs::textureName)
        .Field("ScrollBump", &ScrollingUVs::ScrollBump)
        .Field("bumpName", &ScrollingUVs::bumpName);
}

void ScrollingUVs::OnAfterFrame() {
    // Runs on while the visual is disabled, so the texture reappears where it would have been by
    // then.
    uvOffset += uvAnimationRate * engine::Time().Delta();
    engine::Visual& visual = *GetComponent<engine::Visual>();
    if (!visual.IsEnabled()) return;
    engine::Material& material = visual.OwnMaterial(materialIndex);
    material.SetTextureOffset(textureName, uvOffset);
    if (ScrollBump) material.SetTextureOffset(bumpName, uvOffset);
}

void SetScrollSpeed::Describe(engine::TypeBuilder<SetScrollSpeed>& type) {
    type.Field("flipDirection", &SetScrollSpeed::flipDirection)
        .Field("speed", &SetScrollSpeed::speed)
        .Field("timer", &SetScrollSpeed::timer);
}

void SetScrollSpeed::OnFrame() {
    // The flip changes the sign of the step, not of the timer, so turning round in mid-run causes
    // no jump.
    timer += engine::Time().Delta() * (flipDirection ? -speed : speed);
    GetComponent<engine::Visual>()->OwnMaterial().SetFloat("_EnvTimer", timer);
}
