/*
 * Loads small scenes, lets LevelRoot file their objects into cells, and checks queries, layers and
 * the messages for crossed lines and entered checkpoints. Objects are filed by Initialize, so the
 * tests call it before they expect any results. Names turns a query's result into one string, so
 * its order is checked along with its contents. CoreListener records the messages that reach an
 * object.
 */
#include "core/level/level_root.h"
#include "listener.h"

namespace {

using Qel::Math::QelBounds;

std::string Names(const LevelRoot::Objects& objects) {
    std::string names;
    for (const auto& object : objects) names += object->Owner().Name();
    return names;
}

struct CourseProbe : engine::Component, Qel::Level::ICourseBuilder {
    // Goes through the listener so that the call takes its place in the same line as init and
    // post.
    void BuildCourse() override { GetComponent<CoreListener>()->Hear("course"); }
};
ENGINE_TYPE(CourseProbe);

struct Level : testing::Test {
    test::Stage stage;
    engine::Ref<engine::Scene> scene = stage.Load(R"(
      - name: Level
        LevelRoot: {worldBoundsMin: [0, -50, 0], worldBoundsMax: [1000, 50, 1000], layersName: [road, cars, props]}
        LevelSettings: {maxPlayerSpeed: 60}
        children:
          - name: A
            position: [15, 0, 15]
            LevelObject: {category: tokens, layersMask: 1}
            CoreListener: {}
            CourseProbe: {}
          - {name: B, position: [500, 0, 20], BoxCollider: {size: 10}, LevelObject: {layersMask: 2}}
          - {name: C, position: [900, 0, 900], active: false, LevelObject: {category: tokens, layersMask: 3}}
          - {name: D, position: [-40, 0, 0], LevelObject: {category: tokens}}
    )");
    // Must stay below the scene: members are set up in this order, and there is no level before
    // the scene is loaded.
    LevelRoot& level = *LevelRoot::Instance();
    LevelObject& a = stage.Get<LevelObject>("A");
};

TEST_F(Level, FilesObjectsInTheSmallestCellAndFindsThem) {
    EXPECT_EQ(Names(level.Query("tokens")), "");
    level.Initialize();
    EXPECT_EQ(stage.Get<CoreListener>("A").Take(), "init course post");
    // 1000 halved four times is 62.5. Only x and z are divided; the height stays at 100.
    EXPECT_EQ(a.Cell()->Bounds().size(), Qel::Math::QelVector3(62.5f, 100, 62.5f));
    // The inactive C and D, which lies outside the world, are found as well. D has no layers mask,
    // and the queries by category and by layer below leave it out.
    EXPECT_EQ(Names(level.Query(QelBounds({}, {9999, 9999, 9999}))), "BDAC");
    EXPECT_EQ(Names(level.Query("tokens")), "AC");
    EXPECT_EQ(Names(level.Query(2)), "BC");
    EXPECT_EQ(Names(level.Query(QelBounds({494, 0, 20}, {4, 4, 4}))), "B");
    // This box lies in A's cell but does not touch A, so sharing a cell is not enough.
    EXPECT_EQ(Names(level.Query(QelBounds({30, 0, 30}, {4, 4, 4}))), "");
}

TEST_F(Level, FollowsChangesAndForgetsTheDestroyed) {
    level.Initialize();
    const QelBounds far({800, 0, 100}, {2, 2, 2});
    a.SetCategory("signs");
    a.SetLayersMask(4);
    a.SetBounds(far);
    EXPECT_EQ(Names(level.Query(far, "signs", 4)), "A");
    // C and D remain: the count includes D although the query for tokens did not.
    EXPECT_EQ(level.RootCell()->GetNumObjectsOfCategory("tokens"), 2);

    engine::DestroyNow(stage.Object("A"));
    engine::DestroyNow(stage.Object("C"));
    // Queried before another frame runs, so the destroyed must be gone at once.
    EXPECT_EQ(Names(level.Query(Qel::Level::kAnyLayer)), "B");
    stage.Frames();
    EXPECT_EQ(level.RootCell()->GetNumObjectsWithMask(7), 1);

    engine::DestroyNow(level);
    stage.Frames();
    EXPECT_EQ(stage.Get<LevelObject>("B").Cell(), nullptr);
}

TEST_F(Level, NamesItsLayersAndMapsThemToTheEngines) {
    level.Initialize();
    Qel::Level::Layers& layers = level.Layers();
    // The layers take the bits 1, 2 and 4 in the order of the scene. The unknown boats adds
    // nothing, so this is 4 + 2.
    EXPECT_EQ(layers.StringToMask("props;boats;cars"), 6);
    EXPECT_EQ(layers.MaskToString(6), "cars;props");
    layers.MapZentraLayer(9, 2);
    EXPECT_EQ(layers.MaskToZentraLayer(2), 9);
    // B was filed before the mapping was made and must still take it on.
    EXPECT_EQ(stage.Object("B").Layer(), 9);
    EXPECT_EQ(stage.Object("A").Layer(), 0);

    EXPECT_EQ(layers.ZentraLayerToMask("No Such Layer"), 0);
    EXPECT_TRUE(stage.log.TakeError("no engine layer"));
    while (layers.Count() < 32) layers.Register("filler");
    // A mask has 32 bits. Repeated names each take one, which is how the filler uses them up, and
    // a layer too many gets the empty mask.
    EXPECT_EQ(layers.Register("extra"), 0);
    EXPECT_TRUE(stage.log.TakeError("extra"));
}

TEST(Crossings, TellAMovingObjectWhatItPassed) {
    test::Stage stage;
    stage.Load(R"(
      - name: Level
        LevelRoot: {worldBoundsMin: -1000, worldBoundsMax: 1000}
        children:
          - name: Car
            position: [1.5, 0, -1]
            BoxCollider: {size: [4, 400, 4]}
            MovableLevelObject: {}
            CoreListener: {}
          - name: Course
            ChecklinesManager: {}
            CheckpointsManager: {}
            children:
              - {name: Line, LevelObject: {}, Checkline: {width: 4}}
              - {name: Ball, position: [100, 0, 0], LevelObject: {}, Checkpoint: {radius: 5}}
              - {name: Tube, position: [200, 0, 0], LevelObject: {}, Checkpoint: {type: Cylindrical, radius: 5}}
    )");
    LevelRoot::Instance()->Initialize();
    CoreListener& car = stage.Get<CoreListener>("Car");
    car.Take();

    // Arriving on the line counts as crossing it, and leaving forwards is not heard again. The
    // slanted move to x = 2.5 meets the line's plane at x = 2, the very end of its half width, and
    // is not heard. At 106 the car's box already overlaps Ball, but its position decides: 105 is
    // on the edge and counts as inside. At a height of 100 the sphere is out of reach, while Tube
    // ignores height.
    const std::pair<engine::Vec3, const char*> route[] = {
        {{1.5f, 0, 0}, "front"}, {{1.5f, 0, 1}, ""},  {{1.5f, 0, -1}, "back"},
        {{2.5f, 0, 1}, ""},      {{106, 0, 0}, ""},   {{105, 0, 0}, "+Ball"},
        {{106, 0, 0}, "-Ball"},  {{103, 100, 0}, ""}, {{203, 100, 0}, "+Tube"},
    };
    for (const auto& [place, heard] : route) {
        car.Owner().SetPosition(place);
        stage.Frames(2);
        EXPECT_EQ(car.Take(), heard) << place.x << ", " << place.z;
    }

    const auto newcomer = engine::Clone(car);
    stage.Frames(2);
    // The copy starts inside Tube, and starting there is not entering.
    EXPECT_EQ(newcomer->Take(), "");
    EXPECT_TRUE(newcomer->GetComponent<LevelObject>()->Cell());
}

}  // namespace
