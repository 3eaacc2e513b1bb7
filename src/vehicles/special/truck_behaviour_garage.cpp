/*
 * Puts a transform truck on show in the garage, with its vehicle either unlocked on the bed or
 * locked, alone and enlarged. `InitializeTruckForGarage` loads a fresh model, hides or shows the
 * truck, resets the shadow, poses the vehicle and finally applies materials. Locked vehicles
 * borrow the truck's own shadow and change it, so its first state is kept in `ownShadow` and put
 * back on each call.
 */
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "progression/economy/unlocking_manager.h"
#include "run/props/movers.h"
#include "run/props/scrolling.h"
#include "vehicles/player/locked_behaviour.h"
#include "vehicles/special/special_support.h"
#include "vehicles/special/truck_behaviour.h"

using namespace engine;
using special::RequiredChild;

namespace {

constexpr std::string_view kShadow = "veh_shadow";
constexpr float kLockedScale = 1.5f, kLockedUfoScale = 1.3f;
constexpr Vec3 kAboutTurn{0, 180, 0};

/// Where an unlocked vehicle stands on the truck, by `TruckCargo`.
constexpr std::array<Vec3, 5> kShowPositions{
    {{0, 1.47f, -2.2f}, {0, 1.64f, -2.2f}, {0, 1.72f, -2.17f}, {0, 2.8f, -2.36f}, {0, 1.8f, -2.9f}}};

// Replaces the whole local position, so the vehicle ends up centred on the truck's origin at that
// height.
void Stand(SceneObject& vehicle, float height, Vec3 euler) {
    vehicle.SetLocalPosition(kUp * height);
    vehicle.SetLocalEuler(euler);
}

/// Swings a gun that far to either side.
void Sweep(SceneObject& gun, float degrees, float degreesPerSecond) {
    RotationAround& rotation = *gun.AddComponent<RotationAround>();
    rotation.type = RotationAround::RotationType::ABClassic;
    rotation.RotateX = false;
    rotation.RotateY = true;
    // The far end is written as a positive angle: 25 gives 25 and 335, which is 25 degrees to the
    // other side.
    rotation.ABAngles = {degrees, 360 - degrees};
    rotation.speed = degreesPerSecond;
}

void SpinPropeller(SceneObject& propeller) {
    RotationAround& rotation = *propeller.AddComponent<RotationAround>();
    rotation.RotateX = false;
    rotation.RotateZ = true;
    rotation.speed = 800;
}

/// The lights that run round a hull are its second material.
void RunLights(SceneObject& ufo) {
    const Ref<MeshRenderer> hull = ufo.GetComponent<MeshRenderer>();
    // A hull with a single material has no lights to run and is left still.
    if (!hull || hull->MaterialCount() < 2) return;
    TextureShifter& shifter = *ufo.AddComponent<TextureShifter>();
    shifter.shift = {0.35f, 0};
    shifter.materialIndex = 1;
}

}  // namespace

void TruckBehaviour::InitializeTruckForGarage(int index) {
    jumpStarted = false;
    // Comes before the rest, which reads `fakeCarType` and works on the new `fakeCarInstance`. An
    // index without a model fails here.
    Load(static_cast<TrasformType>(index));
    const bool locked = UnlockingManager::Instance()->IsCarLocked(fakeCarType);
    SetTruckActive(!locked);
    // Has to precede `ShowLocked`. On the first call it records the shadow, and afterwards it
    // would record the borrowed look instead. Later calls undo what the last locked vehicle
    // changed.
    RestoreShadow();
    if (locked) {
        ShowLocked();
    } else {
        ShowUnlocked();
    }
    Dress(locked);
}

void TruckBehaviour::SetTruckActive(bool active) {
    const Ref<SceneObject> body = Owner().FindChild("truck_body");
    // The mesh may sit on a "truck_body" child or on the truck itself. Only the renderer is
    // switched, because deactivating the truck would take its load with it.
    if (const auto renderer = (body ? *body : Owner()).GetComponent<MeshRenderer>()) renderer->SetEnabled(active);
    for (const char* part : {"lights_stop", "veh_shadow", "truck_arrows"}) {
        RequiredChild(Owner(), part).SetActive(active);
    }
}

void TruckBehaviour::ShowLocked() {
    SceneObject& vehicle = *fakeCarInstance;
    SceneObject& shadow = RequiredChild(Owner(), kShadow);
    vehicle.SetLocalScale(Vec3(kLockedScale));
    // `SetTruckActive(false)` has just hidden the shadow along with the truck, but the locked
    // vehicle needs it.
    shadow.SetActive(true);

    // Cases change just what differs from the restored shadow and the common scale. Bigfoot falls
    // to the default and also keeps the pose its clone came with.
    switch (fakeCarType) {
        case TrasformType::Tank:
            Stand(vehicle, 0, kAboutTurn);
            Sweep(RequiredChild(vehicle, "tank_turret"), 25, 25);
            break;
        case TrasformType::Firetruck:
            Stand(vehicle, 0, kAboutTurn);
            Sweep(RequiredChild(vehicle, "truck_cannon"), 15, 35);
            shadow.SetLocalPosition({0, 0, -0.32f});
            shadow.SetLocalScale({1.5f, 1, 2.3f});
            break;
        case TrasformType::Ufo:
            Stand(vehicle, 2.5f, {});
            // Overrides the common scale set above, so it must stay after it.
            vehicle.SetLocalScale(Vec3(kLockedUfoScale));
            RunLights(vehicle);
            shadow.GetComponent<Visual>()->SetMaterial(fakeUfoShadowMat);
            shadow.SetLocalPosition({});
            shadow.SetLocalScale({2.5f, 1, 1.5f});
            break;
        case TrasformType::Plane:
            Stand(vehicle, 2, kAboutTurn);
            SpinPropeller(RequiredChild(vehicle, "baron_propellers"));
            shadow.GetComponent<Visual>()->SetMaterial(fakePlaneShadowMat);
            // The negative z mirrors the shadow lengthwise.
            shadow.SetLocalScale({3, 1, -2});
            break;
        default: break;
    }
}

void TruckBehaviour::RestoreShadow() {
    SceneObject& shadow = RequiredChild(Owner(), kShadow);
    Visual& visual = *shadow.GetComponent<Visual>();
    // Taken once. Filling it again on a later call would save a borrowed material as the truck's
    // own.
    if (!ownShadow) ownShadow = Shadow{visual.SharedMaterial(), shadow.LocalPosition(), shadow.LocalScale()};
    visual.SetMaterial(ownShadow->material);
    shadow.SetLocalPosition(ownShadow->position);
    shadow.SetLocalScale(ownShadow->scale);
}

void TruckBehaviour::ShowUnlocked() {
    fakeCarInstance->SetLocalScale(Vec3(1));
    // Needed for the rotation; the position it sets is replaced on the next line.
    StandOnPlaceholder();
    // `Load` has already refused any type outside the table.
    fakeCarInstance->SetLocalPosition(kShowPositions[static_cast<int>(fakeCarType)]);
}

void TruckBehaviour::Dress(bool locked) {
    // Added on each call because the model is a new clone each time.
    const LockedBehaviour& look = *fakeCarInstance->AddComponent<LockedBehaviour>();
    const auto index = static_cast<std::size_t>(fakeCarType);
    // A type without an entry keeps its model's own materials. With three entries, Ufo at 3 and
    // Plane at 4 would be left as they are.
    if (index >= lockedMaterialData.size()) return;
    const SpecialVehicleMaterials& materials = lockedMaterialData[index];
    look.OnObjectLocked(locked ? materials.lockedMaterial : materials.defaultMaterial,
                        fakeCarInstance->GetComponentsInChildren<MeshRenderer>());
}
