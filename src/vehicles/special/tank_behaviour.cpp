/*
 * Runs the tank's gun, keeps lists of the traffic near it, and counter-rotates a turret. A tap
 * passes through `Request`, which raises a side flag; `OnFrame` turns that flag into a goal yaw,
 * blends the turret toward it and fires once it is on target. Firing sets the goal back to zero,
 * so the same swing code also brings the gun home. The trigger component sorts cars into a left
 * and a right list on entry and drops them on exit.
 */
#include "vehicles/special/tank_behaviour.h"

#include "core/level/level_root.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_objects_pool.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "run/spawning/road.h"
#include "vehicles/player/follow_character.h"
#include "vehicles/player/player_kinematics.h"
#include "vehicles/special/special_support.h"

using namespace engine;

ENGINE_TYPE(TankBehaviour);
ENGINE_TYPE(TankAreaBehaviour);
ENGINE_TYPE(PlayerTurretRotation);

namespace {

constexpr Name kTrafficTag = "Traffic";
constexpr float kOnTargetDegrees = 0.2f;
constexpr float kBackHomeDegrees = 2;
constexpr float kFlashScale = 2;
constexpr float kCheerChance = 0.25f;
constexpr FollowCharacter::ShakeData kRecoil{.duration = 0.3f, .noise = 0.4f};
/// How far to the side the shell comes down.
constexpr float kLeastScatter = 2, kMostScatter = 8;
constexpr Vec3 kAboveAsphalt{0, 0.1f, 0};

// A quaternion and its negative are the same turn, so flipping the sign when the dot product is
// negative makes the blend take the short way round. The clamp lets callers pass a growing `t`
// beyond 1 and simply arrive at the goal.
Quat Nlerp(Quat from, Quat to, float t) {
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(glm::lerp(from, to, Clamp01(t)));
}

}  // namespace

void TankBehaviour::Describe(TypeBuilder<TankBehaviour>& type) {
    type.Field("TankMuzzle", &TankBehaviour::TankMuzzle)
        .Field("TankMuzzleSmoke", &TankBehaviour::TankMuzzleSmoke)
        .Field("minShotDistance", &TankBehaviour::minShotDistance)
        .Field("maxShotDistance", &TankBehaviour::maxShotDistance)
        .Field("turretSpeed", &TankBehaviour::turretSpeed)
        .Field("turretReturnSpeed", &TankBehaviour::turretReturnSpeed)
        .Field("goalRotation", &TankBehaviour::goalRotation)
        .Method("OnLeftInputDown", &TankBehaviour::OnLeftInputDown)
        .Method("OnLeftInputUp", &TankBehaviour::OnLeftInputUp)
        .Method("OnRightInputDown", &TankBehaviour::OnRightInputDown)
        .Method("OnRightInputUp", &TankBehaviour::OnRightInputUp)
        .Method("OnDestroyTankArea", [](TankBehaviour&) {});  // The area goes with the tank.
}

void TankBehaviour::OnFirstFrame() {
    kinematics = GetComponent<PlayerKinematics>();
    turret = special::RequiredChild(Owner(), "PlayerCar/tank_turret");
    turret->SetRotation({});
    ActivateMuzzleFx(false);
    inputsEnable = true;
}

// `side` is the flag of the tapped side. `inputsEnable` shuts here and opens on release, so
// holding a side gives one request. A tap while the gun is still coming home is dropped, not
// queued.
void TankBehaviour::Request(bool& side) {
    if (!inputsEnable || !readyToMove) return;
    inputsEnable = false;
    side = true;
}

void TankBehaviour::OnFrame() {
    // Off a lane the gun snaps to the front and a swing in progress is abandoned without a shot. A
    // flag already raised is not cleared here, so it is taken once the car is on a lane again.
    if (!kinematics->IsOnLane()) {
        turret->SetRotation({});
        goalYRotation = 0;
        return;
    }
    const float dt = TimeManager::Master().DeltaTime();
    TakeRequest();
    SwingTurret(dt);
    if (flash.Swell({&TankMuzzle, 1}, dt)) ActivateMuzzleFx(false);
}

void TankBehaviour::TakeRequest() {
    float goal = goalYRotation;
    // `std::exchange` reads the flag and lowers it, so a tap counts once. If both flags are up,
    // left goes first and right is taken on the next pass.
    if (std::exchange(inputLeft, false)) {
        goal = -goalRotation;
    } else if (std::exchange(inputRight, false)) {
        goal = goalRotation;
    }
    // An unchanged goal must not restart the clock, or the blend would begin again from zero.
    if (goal == goalYRotation) return;
    goalYRotation = goal;
    startTurretTime = 0;
}

void TankBehaviour::SwingTurret(float dt) {
    const bool returning = goalYRotation == 0;
    startTurretTime += dt;
    // The blend starts from the present rotation in each frame, so its steps compound. At 60
    // frames a second and the default speed of 25, the factors are 0.42, 0.83 and then 1 after
    // clamping: a 10 degree swing has about 5.8, 1 and 0 degrees left, and fires in the third
    // frame. The return doesn't reset the clock, so it carries on from the time of the swing out.
    const float blend = startTurretTime * (returning ? turretReturnSpeed : turretSpeed);
    turret->SetRotation(Nlerp(turret->Rotation(), AngleAxis(goalYRotation, kUp), blend));

    const float degreesOff = std::abs(DeltaAngle(turret->Euler().y, goalYRotation));
    if (returning) {
        // Updated only on the way home. After a shot at 10 degrees it turns false, and taps count
        // again once less than 2 degrees remain.
        readyToMove = degreesOff < kBackHomeDegrees;
    } else if (degreesOff < kOnTargetDegrees) {
        Fire();
    }
}

void TankBehaviour::Fire() {
    // The sign of the goal is the side, so it has to be read before it is lost. Zeroing it makes
    // the next frame a return, which limits a swing to one shot.
    const bool rightSide = std::exchange(goalYRotation, 0.0f) > 0;
    LevelRoot::Broadcast("OnTankShot", rightSide);

    special::PlaySound(QuorvelSounds::GeneralGameSounds::TankCannon);
    if (const Ref<SceneObject> camera = FindWithTag("MainCamera")) camera->Send("StartShakeCamera", kRecoil);
    ActivateMuzzleFx(true);
    if (Random().Float() < kCheerChance) special::PlaySpeech(QuorvelSounds::Speech::Boom);
    LandShell(rightSide);
}

void TankBehaviour::LandShell(bool rightSide) {
    const float scatter = Random().Float(kLeastScatter, kMostScatter);
    // The shell lands at full range whatever was hit, 2 to 8 units to the side. A scatter of 5
    // gives x = 5 on the right and x = -5 on the left.
    const Vec3 offset{rightSide ? scatter : -scatter, 0, maxShotDistance};
    const bool hit = special::SpawnManager().ShotNearestTrafficVehicle(rightSide, minShotDistance, maxShotDistance);

    QuorvelObjectsPool& pool = *QuorvelObjectsPool::Instance();
    pool.RequestEffect(Owner(), offset, ObjectType::TankExplosion, false);
    // A hit needs no more than the explosion effect. A miss adds the blast and a crack, raised by
    // 0.1 above the landing point.
    if (hit) return;
    special::PlayBlast(Owner().Position() + offset, ObjectType::TankExplosion);
    pool.RequestEffect(Owner(), offset + kAboveAsphalt, ObjectType::AsphaltCrack, false);
}

void TankBehaviour::ActivateMuzzleFx(bool active) {
    // Without a muzzle the smoke is left alone too.
    if (!TankMuzzle) return;
    flash.Show({&TankMuzzle, 1}, active, kFlashScale);
    if (!TankMuzzleSmoke) return;
    if (active) {
        TankMuzzleSmoke->Play();
    } else {
        TankMuzzleSmoke->Stop();
    }
}

void TankAreaBehaviour::OnTriggerEnter(Collider& other) {
    SceneObject& car = other.Owner();
    if (car.Tag() != kTrafficTag) return;
    car.Send("OnTankShotAreaEnter");
    Forget(car);  // A wreck never leaves, and may come again from the pool.
    // The side is fixed on entry. A car that changes lanes inside the trigger stays in its first
    // list until it leaves or enters again.
    const bool onTheLeft = road::IsOnSide(car.GetComponent<OpponentKinematics>()->CurrentLane(), false);
    (onTheLeft ? trafficListLeft : trafficListRight).emplace_back(car);
}

void TankAreaBehaviour::OnTriggerExit(Collider& other) {
    SceneObject& car = other.Owner();
    if (car.Tag() != kTrafficTag) return;
    car.Send("OnTankShotAreaExit");
    Forget(car);
}

// Clears both lists, as the caller doesn't know which one holds the car. A car in neither is no
// error.
void TankAreaBehaviour::Forget(Ref<SceneObject> car) {
    std::erase(trafficListLeft, car);
    std::erase(trafficListRight, car);
}

void PlayerTurretRotation::Describe(TypeBuilder<PlayerTurretRotation>& type) {
    type.Field("playerRef", &PlayerTurretRotation::playerRef);
}

void PlayerTurretRotation::OnPhysicsStep() {
    // Sets the rotation outright in each physics step, so no error builds up.
    Owner().SetLocalRotation(AngleAxis(-special::HalfYaw(*playerRef), kUp));
}
