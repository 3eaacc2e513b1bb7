/*
 * Races the cars of the circuit scene, or parks them at chosen spots, and checks laps, ranking,
 * driver decisions, respawning and the chase camera. The fixture loads the scene and hangs a
 * message counter on one car, which the respawn tests compare before and after. Race, track and
 * driver state is updated as frames run, so a moved car is read after some frames. The fork test
 * builds its own small level and examines the geometry of the course without any cars.
 */
#include "racing_stage.h"
#include "vehicles/player/follow_vehicle_classic.h"
#include "vehicles/racing/race/race_track.h"
#include "vehicles/racing/race/racing_manager.h"
#include "vehicles/racing/race/vehicle_ai.h"
#include "vehicles/racing/vehicle/simple_vehicle.h"
#include "vehicles/racing/vehicle/vehicle_physics.h"

namespace {

using engine::Vec3;
using Qel::Math::QelVector3;

// Counts the StartRespawn messages that reach its object. The count is never reset, so tests may
// have to compare with an earlier value.
struct RespawnWatch : engine::Component {
    static void Describe(engine::TypeBuilder<RespawnWatch>& type) {
        type.Method("StartRespawn", [](RespawnWatch& self) { ++self.requests; });
    }

    int requests = 0;
};
ENGINE_TYPE(RespawnWatch);

class RacingCircuit : public test::RacingStage {
protected:
    RacingCircuit() {
        engine::Scenes().LoadNow("Circuit");
        stage.Frames();
        respawns = stage.Object("Fast").AddComponent<RespawnWatch>();
    }

    VehicleRaceData& Race(std::string_view car) { return stage.Get<VehicleRaceData>(car); }
    VehicleTrackData& Place(std::string_view car) { return stage.Get<VehicleTrackData>(car); }
    VehicleAIBase& Driver(std::string_view car) { return stage.Get<VehicleAIBase>(car); }
    float Speed(std::string_view car) { return glm::length(stage.Get<engine::Body>(car).Velocity()); }

    // Makes the body kinematic so that forces no longer move it, then runs three frames for
    // sensors and race data to catch up. The body stays kinematic, so a parked car does not drive
    // on.
    void Park(std::string_view car, Vec3 position) {
        stage.Get<engine::Body>(car).SetKinematic(true);
        stage.Object(car).SetPosition(position);
        stage.Frames(3);
    }

    engine::Ref<RespawnWatch> respawns;
};

TEST_F(RacingCircuit, BothKindsRaceThreeLapsBrakeForCornersAndAreRanked) {
    struct Record {
        const char* car;
        float top = 0, midCorner = 0;
        int stepsOffRoad = 0, stepsBrakingEarly = 0;
    } records[] = {{"Fast"}, {"Arcade"}, {"Slow"}};
    std::vector<std::string> finishers;
    ASSERT_TRUE(stage.Until(
        [&] {
            for (Record& record : records) {
                const VehicleTrackData& place = Place(record.car);
                // raceEnded stays true after the finish, so the search keeps each car to one entry
                // and the list in order of arrival.
                if (Race(record.car).raceEnded && !std::ranges::count(finishers, record.car))
                    finishers.push_back(record.car);
                record.top = std::max(record.top, Speed(record.car));
                // The order of these tests matters: the token's type is read once the car is known
                // to be on one. A sideways value beyond 1 either way counts as off the road.
                if (!place.IsOnToken() || std::abs(place.Trasversal()) > 1) {
                    ++record.stepsOffRoad;
                } else if (place.Token()->type == Token::TokenType::Rect) {
                    record.stepsBrakingEarly += Driver(record.car).Throttle() < -0.5f;
                } else if (place.Longitudinal() > 0.5f) {
                    record.midCorner = std::max(record.midCorner, Speed(record.car));
                }
            }
            return finishers.size() == std::size(records);
        },
        200));

    EXPECT_NEAR(RacingManager::Course().Length(), 851.3f, 0.1f);
    for (const Record& record : records) {
        SCOPED_TRACE(record.car);
        EXPECT_EQ(record.stepsOffRoad, 0);
        EXPECT_LT(record.midCorner, record.top - 7);
        // The count starts at 1 and rises at the line, so three completed laps read 4.
        EXPECT_EQ(Race(record.car).Lap(), 4);
        EXPECT_NEAR(Race(record.car).RaceTime(), 3 * Race(record.car).LastLapTime(), 10);
        EXPECT_EQ(finishers.at(Race(record.car).position - 1), record.car);
    }
    EXPECT_GT(records[0].stepsBrakingEarly, 50);
    EXPECT_GT(records[1].stepsBrakingEarly, 50);
    EXPECT_EQ(finishers.back(), "Slow");
    EXPECT_EQ(respawns->requests, 0) << "the start line is no falling back";
}

TEST_F(RacingCircuit, AStuckDriverBacksOutAndRespawns) {
    stage.Object("Arcade").SetActive(false);
    stage.Object("Slow").SetActive(false);
    stage.Load("[{name: Wall, position: [0, 0, 75], BoxCollider: {size: [60, 10, 2], friction: 1}}]");
    ASSERT_TRUE(stage.Until([&] { return Driver("Fast").IsStuck(); }, 15));
    ASSERT_TRUE(stage.Until([&] { return respawns->requests > 0; }, 6));
    EXPECT_LT(stage.Object("Fast").Position().z, 65);

    // The wall has to go first: the car is put down at z 72, just short of the wall's near face at
    // 74, already doing 80 km/h, which is 22.2 m/s.
    stage.Object("Wall").SetActive(false);
    stage.Object("Fast").Send("OnFadeCompleted");
    EXPECT_TRUE(IsAt(stage.Object("Fast").Position(), {2.5f, 1, 72}, 0.5f));
    stage.Frames(2);
    EXPECT_NEAR(Speed("Fast"), 80 / 3.6f, 1);
    EXPECT_TRUE(stage.Until([&] { return Race("Fast").Lap() == 2; }, 60));

    stage.Object("Ground").SetActive(false);
    Park("Fast", {-8, 0, 100});
    stage.Object("Fast").Send("StartRespawn");
    stage.Object("Fast").Send("OnFadeCompleted");
    EXPECT_TRUE(IsAt(stage.Object("Fast").Position(), {-8, 0, 100})) << "there is no ground to go to";
}

TEST_F(RacingCircuit, ARespawnerSwitchedBackOnMeasuresFromWhereTheCarIsThen) {
    auto& respawner = stage.Get<VehicleRespawner>("Fast");
    Park("Fast", {2.5f, 0.5f, 160});
    respawner.EndRespawn();
    const int before = respawns->requests;

    // The last step shows that 30 m back, from 120 to 90, is enough for a request. The 40 m from
    // 160 to 120 would therefore cause one too if 160 were still the reference.
    respawner.SetEnabled(false);
    Park("Fast", {2.5f, 0.5f, 120});
    respawner.SetEnabled(true);
    stage.Frames(3);
    EXPECT_EQ(respawns->requests, before) << "40 m behind where it was when it was switched off";

    Park("Fast", {2.5f, 0.5f, 90});
    EXPECT_GT(respawns->requests, before) << "but still watching after that";
}

TEST_F(RacingCircuit, ADriverFollowsAndThenPassesTheCarInFront) {
    Park("Arcade", {0, 0, 110});
    Park("Fast", {1, 0, 100});
    EXPECT_EQ(stage.Get<VehicleAISensor>("Fast/Sensor").GetNearestNeighbour(VehicleAISensor::Region::FrontCenter),
              &stage.Object("Arcade"));
    EXPECT_TRUE(Driver("Fast").forceBrake);
    EXPECT_NEAR(Driver("Fast").targetPosition.x, 4.5f, 0.01f);

    // Fast is now on the other side of Arcade's centre, yet the target stays at 4.5. The chosen
    // side is kept while the car in front is near, and the target returns to 0 once it is far
    // ahead.
    Park("Fast", {-1, 0, 100});
    EXPECT_NEAR(Driver("Fast").targetPosition.x, 4.5f, 0.01f) << "it keeps to the side that it chose";
    Park("Arcade", {0, 0, 200});
    EXPECT_FALSE(Driver("Fast").forceBrake);
    EXPECT_NEAR(Driver("Fast").targetPosition.x, 0, 0.01f);
}

TEST_F(RacingCircuit, ADriverNeedsNeitherWingsNorARoad) {
    stage.Get<VehiclePhysics>("Fast").parts.wings.clear();
    // Without wings the distance is (30² - 10²) / 2g = 800 / 19.62, about 40.8 m. The bend gives
    // v² = 40 g, about 19.8 m/s, and the factor 1.05 shortens Arcade's braking to 38.8 m.
    EXPECT_NEAR(Driver("Fast").GetBrakeDistance(30, 10, 1), 800 / (2 * 9.81f), 0.01f);
    EXPECT_NEAR(Driver("Fast").GetLimitSpeed(stage.Get<Token>("Turn1"), 1), std::sqrt(40 * 9.81f), 0.01f);
    EXPECT_NEAR(Driver("Arcade").GetBrakeDistance(30, 10, 1), 800 / (2 * 1.05f * 9.81f), 0.01f) << "brakes and rolling";
    // Moved without Park, because a kinematic car could not pick up speed.
    stage.Object("Fast").SetPosition({40, 0, 0});
    stage.Seconds(3);
    EXPECT_FALSE(Place("Fast").IsOnToken());
    EXPECT_GT(Speed("Fast"), 5);
}

TEST_F(RacingCircuit, BackingOverTheLineGainsNoLapAndLevelCarsBothRankBehind) {
    for (const float z : {58.0f, 62.0f, 58.0f, 62.0f}) Park("Fast", {4, 0, z});
    EXPECT_EQ(Race("Fast").Lap(), 1);
    EXPECT_EQ(Race("Fast").position, 1);
    for (const float z : {58.0f, 62.0f}) Park("Slow", {-4, 0, z});
    // Both cars stand at z 62 on the same lap. Neither is ahead, so both take the lower place
    // instead of sharing the first.
    EXPECT_EQ(Race("Fast").position, 2);
    EXPECT_EQ(Race("Slow").position, 2);

    Race("Fast").SetRaceTime(100);
    Race("Slow").flCounter = 3;
    Race("Slow").ForceRaceEnd(Race("Fast"));
    EXPECT_NEAR(Race("Slow").RaceTime(), 133.4f, 0.3f);
}

TEST_F(RacingCircuit, TheChaseCameraTurnsOnlySoFarFromTheCourse) {
    stage.Get<FollowVehicleClassic>("Camera").useWheels = false;
    Park("Fast", {0, 0, 100});
    stage.Get<engine::Body>("Fast").SetVelocity({});
    // The camera follows the car's heading up to 54 degrees to either side, but a car facing
    // straight back gives 0, not the limit. DeltaAngle makes -54 and 306 count as the same angle.
    for (const auto& [car, camera] : {std::pair(30.0f, 30.0f), {60.0f, 54.0f}, {-90.0f, -54.0f}, {180.0f, 0.0f}}) {
        stage.Object("Fast").SetEuler({0, car, 0});
        stage.Seconds(2);
        EXPECT_NEAR(engine::DeltaAngle(camera, stage.Object("Camera").Euler().y), 0, 0.5f) << car;
    }
}

using RacingCourse = test::RacingStage;

TEST_F(RacingCourse, TheWaysOnFromAForkSpanTheSamePositions) {
    stage.Load(R"(
      - name: Level
        LevelRoot: {worldBoundsMin: [-99, -99, -99], worldBoundsMax: [99, 99, 299]}
        TokensManager: {}
        RacingManager: {track: .}
        Track: {startTransforms: [Start]}
        children:
          - {name: Start, position: [0, 0, 10]}
          - {name: In, Token: {lengthOrRadius: 50, width: 8, nextLinks: [../Long, ../Short]}, LevelObject: {category: tokens, layersMask: 1},
             BranchNode: {startToken: ., endToken: .}}
          - {name: Long, position: [0, 0, 50], Token: {lengthOrRadius: 100, width: 8, prevLinks: [../In], nextLinks: [../Out]},
             BranchNode: {startToken: ., endToken: ., mask: 1}}
          - {name: Short, position: [20, 0, 50], Token: {lengthOrRadius: 80, width: 8, prevLinks: [../In], nextLinks: [../Out]},
             BranchNode: {startToken: ., endToken: ., mask: 2}}
          - {name: Out, position: [0, 0, 150], Token: {lengthOrRadius: 50, width: 8, prevLinks: [../Long, ../Short]},
             BranchNode: {startToken: ., endToken: .}}
    )");
    LevelRoot::Instance()->Initialize();
    const Track& track = RacingManager::Course();
    EXPECT_EQ(track.Length(), 200);
    EXPECT_TRUE(stage.Get<BranchNode>("Out").NoThrough());

    // Start is at z 10, so position 90 is z 100 on Long. That is half way through the shared span
    // of 100, so on Short it is half way through its 80: z 50 + 40 = 90. Positions wrap at 200:
    // 195 gives 205 - 200 = 5, and -20 gives 190. Mask 4 fits neither branch, so nothing is found
    // and the position stays zero.
    const struct {
        float trackPos;
        int mask;
        Vec3 position;
    } cases[] = {{90, 1, {0, 0, 100}}, {90, 2, {20, 0, 90}},  {150, 2, {0, 0, 160}},
                 {195, 1, {0, 0, 5}},  {-20, 1, {0, 0, 190}}, {90, 4, {}}};
    for (const auto& c : cases) {
        QelVector3 position, tangent;
        EXPECT_EQ(bool(track.EvaluateAt(track.GetRootBranch(), c.trackPos, 0, c.mask, position, tangent)), c.mask != 4);
        EXPECT_TRUE(IsAt(position, c.position)) << c.trackPos;
    }
}

}  // namespace
