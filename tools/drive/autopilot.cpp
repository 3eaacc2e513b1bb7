// A driver for scripts and for tuning. It sees what a player sees, and steers only with the arrow keys.

#include <array>

#include "drive/driver.h"
#include "drive/registry.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "run/control/quorvel_gameplay.h"
#include "run/control/quorvel_tutorial_manager.h"
#include "run/pickups/bonus_behaviour.h"
#include "run/spawning/opponent_kinematics.h"
#include "run/spawning/quorvel_spawn_manager.h"
#include "run/spawning/road.h"
#include "run/spawning/spawnable_object.h"
#include "vehicles/player/player_kinematics.h"

namespace drive {

namespace {

using engine::Key;
using Tap = QuorvelTutorialManager::TutorialActions;

/// How much the driver wants to be in each lane.
using LaneWishes = std::array<float, road::kLaneCount>;

// An object reached exactly at this horizon has no pull on the driver, and one further off is
// ignored altogether.
constexpr float kLookAheadSeconds = 1.6f;
// Not the duration of a press: a lane counts as blocked when something in it would be reached
// sooner than this.
constexpr float kLaneChangeSeconds = 0.3f;
constexpr float kCarLength = 5;

// Measures x in units of the offset of the lane next to the middle, which relies on evenly spaced
// lanes with the middle one at x = 0. An x of 0.6 units rounds to one lane above the middle. The
// clamp keeps the result a valid index for the lane arrays, even for things beside the road.
int LaneAt(float x) {
    return engine::Clamp(engine::RoundToInt(x / road::LaneX(road::kMiddleLane + 1)) + road::kMiddleLane, 0,
                         road::kLastLane);
}

/// Positive for what is worth driving into.
float Worth(ObjectType type, bool smashing) {
    // Only the proportions matter, as Survey adds these up by lane. At equal distance one police
    // car (-20) outweighs three turbos (+18). The sign matters too: a negative worth lets Survey
    // block a lane, so smashing also opens lanes that were closed.
    switch (type) {
        case ObjectType::BonusMoney: return 1;
        case ObjectType::BonusMoneyBig:
        case ObjectType::BonusMagnet:
        case ObjectType::BonusShield:
        case ObjectType::TruckNormal: return 3;
        case ObjectType::BonusTurbo:
        case ObjectType::TruckTurbo:
        case ObjectType::TruckTransform: return 6;
        case ObjectType::TrafficVehicle:
        case ObjectType::Police: return smashing ? 2 : -20;
        case ObjectType::RoadBlock:
        case ObjectType::RoadWork:
        case ObjectType::CentralGuardRail: return smashing ? 0 : -12;
        default: return 0;
    }
}

// Called before each frame, but acts only when its next look is due, and then presses at most one
// key. The timer and the practice count live in the object, so a new autopilot starts both afresh.
class Autopilot {
public:
    explicit Autopilot(float skill) : skill(skill) {}

    void operator()() {
        const auto run = QuorvelGameplay::Instance();
        const auto tutorial = QuorvelTutorialManager::Instance();
        if (!run || !run->PlayerKinematics() || engine::Time().RealNow() < nextLook) return;
        // Skill 0 looks every 0.55 s, 0.9 about every 0.16 s. Set ahead of the branches below, so
        // that tutorial answers are paced like steering.
        nextLook = engine::Time().RealNow() + engine::Lerp(0.55f, 0.12f, skill);

        // Comes before the checks for a started run and a moving clock, so a prompt is answered
        // even while the game stands still.
        if (tutorial->IsTutorialOnScreen()) return Press(tutorial->CurrentActionAllowed() == Tap::TapLeft ? -1 : 1);
        if (!run->Gameplaystarted() || engine::Time().Scale() == 0) return;
        // Left first, then right in turn; the even number of taps gives as many one way as the
        // other.
        if (tutorial->TutorialActive() && practiceTaps < kPracticeTaps) return Press(practiceTaps++ % 2 ? 1 : -1);
        // A less skilled driver also lets some looks go by: at skill 0.5 it steers on about 72% of
        // them.
        if (random.Float() < engine::Lerp(0.45f, 1.0f, skill)) Steer(*run);
    }

private:
    static constexpr int kPracticeTaps = 8;

    static void Press(int direction) {
        // Both halves of the tap are queued together, so no key stays held between looks.
        const Key key = direction < 0 ? Key::Left : Key::Right;
        engine::Input().QueueKeyDown(key);
        engine::Input().QueueKeyUp(key);
    }

    static void Steer(QuorvelGameplay& run) {
        const PlayerKinematics& car = *run.PlayerKinematics();
        std::array<bool, road::kLaneCount> blocked{};
        const LaneWishes wishes = Survey(run, blocked);

        // A lane is worth what it holds, less a little for each change on the way there.
        constexpr float kChangeCost = 0.3f;
        const int lane = engine::Clamp(car.CurrentLane(), 0, road::kLastLane);
        // Staying put is the choice to beat, and only a strictly better lane beats it, so equal
        // lanes cause no weaving.
        float best = wishes[lane];
        int direction = 0;
        for (const int side : {-1, 1}) {
            // Walks outwards and stops at the first blocked lane, since those beyond can only be
            // reached through it. A lane two away worth 0.5 scores 0.5 - 0.6 = -0.1 and loses to
            // an empty lane here. Only one step is pressed, and the next look decides again.
            for (int goal = lane + side; road::IsLane(goal) && !blocked[goal]; goal += side) {
                const float worth = wishes[goal] - kChangeCost * static_cast<float>(std::abs(goal - lane));
                if (worth > best) std::tie(best, direction) = std::pair(worth, side);
            }
        }
        if (direction != 0) Press(direction);
    }

    /// `blocked` marks the lanes in which something is too near to pull in.
    static LaneWishes Survey(QuorvelGameplay& run, std::array<bool, road::kLaneCount>& blocked) {
        const PlayerKinematics& car = *run.PlayerKinematics();
        const float speed = car.GetComponent<engine::Body>()->Velocity().z;
        const bool smashing = run.IsTurboActive() || run.IsSpecialCarActive();
        LaneWishes wishes{};
        for (const auto& object : run.GetComponent<QuorvelSpawnManager>()->ActiveOpponents()) {
            if (!object || !object->IsActive()) continue;
            const auto traffic = object->GetComponent<OpponentKinematics>();
            const auto body = object->GetComponent<engine::Body>();
            // Wrecks no longer count, and without a body there is no speed to compare.
            if (!body || (traffic && traffic->IsExploded())) continue;

            const float ahead = object->Position().z - car.Owner().Position().z;
            // Time until the gap closes: 25 ahead, at 50 against 25, gives (25 - 5) / 25 = 0.8 s.
            // The floor of 1 avoids dividing by zero or a negative when the other is as fast or
            // faster.
            const float seconds = (ahead - kCarLength) / std::max(speed - body->Velocity().z, 1.0f);
            // Things up to a car's length behind still count, because they stand alongside and
            // would be hit by pulling over.
            if (ahead < -kCarLength || seconds > kLookAheadSeconds) continue;
            const int lane = LaneAt(object->Position().x);
            const float worth = Worth(object->GetComponent<SpawnableObjectType>()->type, smashing);
            // Fades evenly with time: at 0.8 s of 1.6, police count for -10. Something alongside
            // has negative seconds, which are raised to 0 so that it never weighs more than its
            // full worth.
            wishes[lane] += worth * (1 - std::max(seconds, 0.0f) / kLookAheadSeconds);
            // A truck blocks at close range whatever its worth. The |= keeps a mark set by an
            // earlier object in the same lane.
            blocked[lane] |= (worth < 0 || (traffic && traffic->IsTruck())) && seconds < kLaneChangeSeconds;
        }
        return wishes;
    }

    float skill;
    double nextLook = 0;
    int practiceTaps = 0;
    engine::RandomSource random;
};

void SetAutopilot(Driver& driver, const Arguments& arguments) {
    driver.Launch();
    // Removed first in either case, so "off" needs nothing more and a new skill replaces the old
    // driver.
    driver.beforeFrame.erase("autopilot");
    if (arguments[0] != "off")
        driver.beforeFrame["autopilot"] = Autopilot(engine::Clamp01(static_cast<float>(arguments.Number(0))));
}

// Needs a live QuorvelGameplay, and so do the readings that go through it.
QuorvelGameplay& Run() {
    return *QuorvelGameplay::Instance();
}

/// The types of all that the spawn manager has put out.
engine::Value OnRoad() {
    // One name for each component found, repeats included, with a space after each; an empty
    // string when there are none. Distance plays no part, unlike in CountAhead.
    std::string names;
    for (const auto& object : engine::FindComponents<SpawnableObjectType>()) {
        names += fmt::format("{} ", engine::EnumName(object->type));
    }
    return engine::Value(names);
}

}  // namespace

DRIVE_VERB("autopilot SKILL", "Drives while the script waits, with a skill from 0 to 1; or stops, with off.",
           SetAutopilot);

DRIVE_READING("run-state", [] { return engine::Value(engine::EnumName(Run().GameState())); });
DRIVE_READING("speed", [] { return engine::Value(Run().PlayerKinematics()->Speed()); });
DRIVE_READING("top-speed", [] { return engine::Value(Run().PlayerKinematics()->CurrentSpeed()); });
DRIVE_READING("lane", [] { return engine::Value(Run().PlayerKinematics()->CurrentLane()); });
DRIVE_READING("vehicle", [] { return engine::Value(engine::EnumName(Run().PlayerKinematics()->carId)); });
DRIVE_READING("stopping", [] { return engine::Value(Run().PlayerKinematics()->PlayerIsStopping()); });
DRIVE_READING("checkpoints", [] { return engine::Value(Run().CheckpointCounter()); });
DRIVE_READING("hits", [] { return engine::Value(Run().HitsRunCount()); });
DRIVE_READING("slipstreams", [] { return engine::Value(Run().SlipstreamRunCount()); });
DRIVE_READING("turbo", [] { return engine::Value(Run().IsTurboActive()); });
DRIVE_READING("airborne", [] {
    const PlayerKinematics& car = *Run().PlayerKinematics();
    return engine::Value(car.IsLifting() || car.IsJumping());
});
DRIVE_READING("special", [] { return engine::Value(Run().IsSpecialCarActive()); });
DRIVE_READING("on-road", OnRoad);
DRIVE_READING("police", [] { return engine::Value(Run().IsBadGuyActive()); });
DRIVE_READING("helicopter", [] { return engine::Value(Run().IsHelicopterActive()); });
DRIVE_READING("distance", [] { return engine::Value(Run().PlayerKinematics()->Distance()); });
/// How many of a kind of thing the spawner put on the road within sight ahead of the car.
template <class Kind>
engine::Value CountAhead() {
    const QuorvelGameplay& run = Run();
    const float z = run.PlayerKinematics()->Owner().Position().z;
    int count = 0;
    for (const auto& object : run.GetComponent<QuorvelSpawnManager>()->ActiveOpponents()) {
        // The spawn manager's one list is sifted by component, which is how the same walk counts
        // both traffic and pickups.
        if (!object || !object->IsActive() || !object->GetComponent<Kind>()) continue;
        const float ahead = object->Position().z - z;
        // Both ends are exclusive: something exactly level with the car is not ahead.
        if (ahead > 0 && ahead < road::kSpawnHorizon) ++count;
    }
    return engine::Value(count);
}
DRIVE_READING("traffic-ahead", CountAhead<OpponentKinematics>);
DRIVE_READING("pickups-ahead", CountAhead<BonusBehaviour>);
DRIVE_READING("tutorial", [] { return engine::Value(QuorvelTutorialManager::Instance()->TutorialActive()); });

}  // namespace drive
