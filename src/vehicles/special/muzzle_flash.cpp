/*
 * Times and grows a flash on muzzles that the caller passes in each time; Show sets it going or
 * puts it out, and Swell steps it.
 */
#include "vehicles/special/muzzle_flash.h"

namespace {

constexpr float kFlashSeconds = 0.1f;
constexpr float kGrowthPerSecond = 15;

}  // namespace

void MuzzleFlash::Show(Muzzles muzzles, bool lit, float startScale) {
    scale = startScale;
    secondsLeft = lit ? kFlashSeconds : -1;
    for (const engine::Ref<engine::SceneObject>& muzzle : muzzles) muzzle->SetActive(lit);
}

bool MuzzleFlash::Swell(Muzzles muzzles, float dt) {
    if (secondsLeft < 0) return false;
    secondsLeft -= dt;
    // True on just the step that crosses zero; later calls return false above.
    if (secondsLeft < 0) return true;
    scale += kGrowthPerSecond * dt;
    for (const engine::Ref<engine::SceneObject>& muzzle : muzzles) muzzle->SetLocalScale(engine::Vec3(scale));
    return false;
}
