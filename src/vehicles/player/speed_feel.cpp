#include "vehicles/player/speed_feel.h"

#include "core/math/qel_easing.h"
#include "core/objects/finite_state_machine.h"
#include "core/time/time_manager.h"
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "run/control/quorvel_gameplay.h"
#include "run/effects/image_effects.h"
#include "vehicles/player/player_kinematics.h"

namespace {

/// A smear shorter than this many pixels shows nothing, and the blur's passes would be paid for nothing.
constexpr float kLeastSmearPixels = 1;
/// A rise of the goal by this much is a new moment, and kicks.
constexpr float kNewMoment = 0.25f;

}  // namespace

ENGINE_TYPE(SpeedFeel);

void SpeedFeel::Describe(engine::TypeBuilder<SpeedFeel>& type) {
    type.Field("widerView", &SpeedFeel::widerView)
        .Field("fullBlur", &SpeedFeel::fullBlur)
        .Field("kickSeconds", &SpeedFeel::kickSeconds)
        .Field("jumpRush", &SpeedFeel::jumpRush)
        .Field("truckRush", &SpeedFeel::truckRush)
        .Field("transformSeconds", &SpeedFeel::transformSeconds)
        .Field("riseSeconds", &SpeedFeel::riseSeconds)
        .Field("fallSeconds", &SpeedFeel::fallSeconds)
        .Field("speedLines", &SpeedFeel::speedLines);
}

void SpeedFeel::OnEnable() {
    camera = GetComponent<engine::Camera>();
    follower = GetComponent<FiniteStateMachine>();
    blur = GetComponent<MotionBlur>();
    if (blur) blur->SetEnabled(false);
    lines.clear();
    if (speedLines) {
        for (const auto& particles :
             speedLines->GetComponentsInChildren<engine::ParticleSystem>(engine::Inactive::Include)) {
            lines.push_back({particles, particles->rate});
        }
    }
    End();
}

void SpeedFeel::OnDisable() {
    End();
    for (const Lines& line : lines) {
        if (line.particles) line.particles->rate = line.fullRate;
    }
}

void SpeedFeel::OnAfterFrame() {
    if (!InCharge()) return End();
    const float dt = TimeManager::Master().DeltaTime();
    if (dt <= 0) return;
    const float goal = Goal();
    transformLeft = std::max(transformLeft - dt, 0.0f);
    const float seconds = goal > rush ? riseSeconds : fallSeconds;
    rush = seconds > 0 ? engine::MoveTowards(rush, goal, dt / seconds) : goal;
    if (goal >= lastGoal + kNewMoment) {
        kick = 1;
    } else {
        kick = kickSeconds > 0 ? std::max(kick - dt / kickSeconds, 0.0f) : 0;
    }
    lastGoal = goal;
    Apply();
}

bool SpeedFeel::InCharge() const {
    const auto run = QuorvelGameplay::Instance();
    const bool racing = run && run->GameState() == QuorvelGameplay::GameplayStates::Racing && run->PlayerKinematics();
    // A garage that borrows the camera stops the state machine that follows the car.
    const bool following = !follower || follower->IsEnabled();
    return racing && following && !TimeManager::Master().IsPaused();
}

void SpeedFeel::End() {
    rush = kick = lastGoal = transformLeft = 0;
    wasSpecial = false;
    Apply();
}

float SpeedFeel::Goal() {
    const auto run = QuorvelGameplay::Instance();
    if (run->IsSpecialCarActive() && !wasSpecial) transformLeft = transformSeconds;
    wasSpecial = run->IsSpecialCarActive();

    const PlayerKinematics& car = *run->PlayerKinematics();
    float goal = run->IsTurboActive() ? 1 : 0;
    if (run->IsTruckTurboActive()) goal = std::max(goal, truckRush);
    if (car.IsLifting() || car.IsJumping()) goal = std::max(goal, jumpRush);
    if (transformSeconds > 0) goal = std::max(goal, transformLeft / transformSeconds);
    return goal;
}

void SpeedFeel::Apply() {
    // Quick to open and gentle at its widest, as a lens pulled by the speed.
    const float share = Qel::Math::QelEasing::EaseOutQuad(rush, 0, 1, 1);
    if (camera) camera->widening = widerView * share;
    if (blur) {
        blur->blurStrength = fullBlur * kick * kick;
        const bool shows = camera && blur->LongestSmear(camera->PixelRect().Size()) >= kLeastSmearPixels;
        // A game that draws nothing, such as a script's, would open a device only for the blur to test it.
        blur->SetEnabled(shows && engine::Shared<engine::Renderer>().HasDevice());
    }
    for (const Lines& line : lines) {
        if (line.particles) line.particles->rate = line.fullRate * share;
    }
}
