// The small components that dress a car.

#include "engine/engine.h"
#include "engine/physics/body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "vehicles/player/locked_behaviour.h"
#include "vehicles/player/player_game_data.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/player/player_shadow.h"
#include "vehicles/player/player_wheels_rotation.h"

ENGINE_TYPE(PlayerGameData);
ENGINE_TYPE(PlayerShadow);
ENGINE_TYPE(PlayerWheelsRotation);
ENGINE_TYPE(LockedBehaviour);

void PlayerGameData::Describe(engine::TypeBuilder<PlayerGameData>& type) {
    type.Field("carName", &PlayerGameData::carName)
        .Field("minAcceleration", &PlayerGameData::minAcceleration)
        .Field("maxAcceleration", &PlayerGameData::maxAcceleration)
        .Field("minMaxSpeed", &PlayerGameData::minMaxSpeed)
        .Field("maxMaxSpeed", &PlayerGameData::maxMaxSpeed)
        .Field("minResistance", &PlayerGameData::minResistance)
        .Field("maxResistance", &PlayerGameData::maxResistance)
        .Field("minTurboSpeed", &PlayerGameData::minTurboSpeed)
        .Field("maxTurboSpeed", &PlayerGameData::maxTurboSpeed);
}

void PlayerShadow::Describe(engine::TypeBuilder<PlayerShadow>& type) {
    type.Field("playerRef", &PlayerShadow::playerRef)
        .Field("shadowVerticalOffset", &PlayerShadow::shadowVerticalOffset)
        .Field("terrainHeight", &PlayerShadow::terrainHeight)
        .Method("ActivateShadow", &PlayerShadow::ActivateShadow);
}

void PlayerShadow::OnFirstFrame() {
    // Taken before OnFrame starts to overwrite the local position. Its x and z are used from then
    // on, while the height is worked out anew.
    baseOffset = Owner().LocalPosition();
}

void PlayerShadow::OnFrame() {
    if (!playerRef) return;
    // Relative to the car: with terrain at 0, an offset of 0.1 and the car at y = 2 the shadow
    // sits at -1.9, and it drops further as the car rises.
    const float height = terrainHeight + shadowVerticalOffset - playerRef->Position().y;
    const engine::Quat yaw = engine::AngleAxis(playerRef->Euler().y, engine::kUp);
    // Undoing the car's tilt keeps the shadow from swinging off the ground when the nose is up.
    const engine::Quat level = glm::conjugate(playerRef->Rotation()) * yaw;
    Owner().SetLocalPosition(level * engine::Vec3(baseOffset.x, height, baseOffset.z));
    Owner().SetRotation(yaw);
    // The same for the way that the car is drawn between its steps.
    Owner().SetDrawTurn(glm::conjugate(playerRef->DrawTurn()));
    Owner().SetDrawOffset({});
    // The line above clears the correction of the previous frame, which would otherwise be part of
    // the value read here. If 0.03 is then read, -0.03 is set; x and z stay, so the shadow still
    // moves along the ground with the drawn car.
    Owner().SetDrawOffset({0, -Owner().DrawOffset().y, 0});
}

// OnFrame sets these corrections for one moment of the car's motion, so they are dropped when it
// stops refreshing them.
void PlayerShadow::OnDisable() {
    Owner().SetDrawTurn({});
    Owner().SetDrawOffset({});
}

void PlayerWheelsRotation::Describe(engine::TypeBuilder<PlayerWheelsRotation>& type) {
    type.Field("playerRef", &PlayerWheelsRotation::playerRef).Field("wheelRadius", &PlayerWheelsRotation::wheelRadius);
}

void PlayerWheelsRotation::OnPhysicsStep() {
    if (!playerRef || wheelRadius <= 0) return;
    // Distance over radius is an angle in radians: 20 units a second over a step of 0.02 is 0.4,
    // and with a radius of 0.4 that is 1 radian, about 57.3 degrees. The radius check above
    // prevents a division by zero.
    const float rolled = glm::length(playerRef->PlayerRigidbody()->Velocity()) * engine::Time().PhysicsStep();
    Owner().Rotate({rolled / wheelRadius * engine::kRadiansToDegrees, 0, 0});
}

void LockedBehaviour::Describe(engine::TypeBuilder<LockedBehaviour>& type) {
    type.Field("unaffectObjects", &LockedBehaviour::unaffectObjects);
}

void LockedBehaviour::Dress(const Materials& materials, const Renderers& renderers) const {
    if (materials.empty()) return;
    for (const engine::Ref<engine::MeshRenderer>& renderer : renderers) {
        const engine::SceneObject& part = renderer->Owner();
        // The whole name has to match here, whereas the tests below look for a word anywhere in
        // the name.
        if (std::ranges::count(unaffectObjects, part.Name()) > 0) continue;

        const auto isNamed = [&part](std::string_view word) { return part.Name().find(word) != std::string::npos; };
        if (isNamed("pl_ufo")) {
            renderer->SetMaterials(materials);
        } else {
            renderer->SetMaterial(materials[0]);
        }
        // For a part named pl_biplane_body and two materials, the part itself gets the first and
        // its first child the second. With one material the child is left as it was.
        if (isNamed("pl_biplane") && materials.size() > 1 && part.ChildCount() > 0) {
            if (const auto child = part.Child(0).GetComponent<engine::MeshRenderer>()) child->SetMaterial(materials[1]);
        }
    }
}
