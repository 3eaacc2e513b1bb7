/*
 * Checks how roads are put together: endless tracks laid block by block ahead of a car, frames
 * carried along a spline to build meshes, and containers that keep road pieces linked. The endless
 * track tests push a car forward and compare the messages it hears, in order, with an expected
 * string. The spline tests share one loader and then step, extrude or duplicate along the curve;
 * the frame remembers its place between calls, so it is reset before a second mesh is built.
 */
#include "engine/physics/collider.h"
#include "engine/platform/preferences.h"
#include "engine/render/mesh.h"
#include "racing_stage.h"
#include "vehicles/racing/race/player_drive.h"
#include "vehicles/track/neverending_track.h"
#include "vehicles/track/parallel_transport_frame.h"
#include "vehicles/track/racing_block.h"
#include "vehicles/track/token.h"

namespace {

using engine::Vec3;
using testing::ElementsAre;

// Writes the messages it hears into one string, in order of arrival. OnBlockChanged reads the
// NeverendingPlayer beside it without a check, so that message must not reach an object that has
// none.
struct CourseReports : engine::Component {
    static void Describe(engine::TypeBuilder<CourseReports>& type) {
        type.Method("OnAllSequencesPlaced", [](CourseReports&) {})
            .Method("OnTutorialActive", [](CourseReports& self, bool) { self.heard += "toggled "; })
            .Method("OnSequenceStart",
                    [](CourseReports& self, int index) { self.heard += fmt::format("start{} ", index); })
            .Method("OnSequenceEnd", [](CourseReports& self, int index) { self.heard += fmt::format("end{} ", index); })
            .Method("OnBlockChanged", [](CourseReports& self) {
                const NeverendingBlock& block = *self.GetComponent<NeverendingPlayer>()->ActiveBlock()->component;
                self.heard += fmt::format("{}{} ", block.Owner().Name(), block.activeLayer);
            });
    }

    std::string heard;
};
ENGINE_TYPE(CourseReports);

/// Blocks of 50. Only Plain, in its layer 0, is ever drawn by chance.
class PlainEndlessTrack : public test::RacingStage {
protected:
    // blockId is an index into the track's block list: 0 is Plain, 1 is Lesson. A block without a
    // blockLayer is reported in layer 0, so the second sequence reads Lesson0, Lesson1.
    static constexpr std::string_view kTutorial = R"(NeverendingTutorial: {sequences: [
        {blocks: [{blockId: 1, blockLayer: 1}, {blockId: 0, blockLayer: 1}]}, {blocks: [{blockId: 1}, {blockId: 1, blockLayer: 1}]}]})";

    // The argument is YAML text for further components of the car, spliced into its entry. The
    // templates are written first because the track refers to them as the level loads.
    void Start(std::string_view car) {
        stage.Write("templates/plain.yaml", R"(
          name: Plain
          NeverendingBlock: {links: [Entry, Exit], firstToken: Token, layers: [{diffMin: 0}, {diffMin: 99}]}
          children:
            - {name: Entry, NeverendingBlockLink: {}}
            - {name: Exit, position: [0, 0, 50], NeverendingBlockLink: {}}
            - {name: Token, Token: {lengthOrRadius: 50, width: 20}}
        )");
        stage.Write("templates/lesson.yaml",
                    "{from: plain, name: Lesson, NeverendingBlock: {layers: [{diffMin: 99}, {diffMin: 99}]}}");
        stage.Load(fmt::format(R"(
          - name: Level
            TimeManager: {{}}
            LevelRoot: {{}}
            children:
              - {{name: Car, CourseReports: {{}}, NeverendingPlayer: {{}}, {}}}
              - {{name: Track, CourseReports: {{}}, NeverendingTrack: {{controller: ../Car, blocks: [$templates/plain, $templates/lesson]}}}}
        )",
                               car));
        stage.Frames();
        stage.Object("Level").Broadcast("OnStartGame");
    }

    // Moves 1 m per frame, so no block of 50 is jumped over. The exchange empties the record, so
    // each call returns what was heard since the last one.
    std::string DriveTo(float z) {
        for (engine::SceneObject& car = stage.Object("Car"); car.Position().z < z; stage.Frames())
            car.SetPosition(car.Position() + engine::kForward);
        return std::exchange(stage.Get<CourseReports>("Car").heard, {});
    }
};

TEST_F(PlainEndlessTrack, LaysItsTutorialFirstRepeatsAFailedSequenceAndThenNeverAgain) {
    Start(kTutorial);
    EXPECT_EQ(DriveTo(120), "Lesson1 start0 Plain1 end0 Lesson0 ");
    EXPECT_EQ(stage.Get<NeverendingPlayer>("Car").SessionMeters(), 0);

    // After the failure the car goes back to the origin and the course is laid again from the
    // second sequence; the first one, already passed, is not repeated. Its two blocks fill 0 to
    // 100, and metres count from there: 170 - 100 = 70.
    stage.Object("Car").SetPosition({});
    stage.Get<NeverendingTutorial>("Car").onFadeOutCompleted();
    EXPECT_EQ(DriveTo(170), "Lesson0 start1 Lesson1 end1 Plain0 toggled Plain0 ");
    EXPECT_NEAR(stage.Get<NeverendingPlayer>("Car").SessionMeters(), 70, 1);
    // The default is 1, so reading 0 proves that the end of the tutorial was stored. The setting
    // outlives the restart, which is why the next run starts on Plain at once.
    EXPECT_EQ(engine::Preferences().GetInt("tutorialActive", 1), 0);

    stage.Restart();
    Start(kTutorial);
    EXPECT_EQ(DriveTo(70), "Plain0 Plain0 ");
}

TEST_F(PlainEndlessTrack, NeedsNoTutorialAndCarriesTheTestDrive) {
    Start(
        "Body: {mass: 1000, useGravity: false}, VehiclePhysicsSimple: {}, VehicleAIBase: {}, PlayerDrive: "
        "{currentLane: 2}");
    PlayerDrive& drive = stage.Get<PlayerDrive>("Car");
    stage.Object("Car").Send("OnRightInputDown");
    stage.Seconds(1);
    EXPECT_EQ(drive.currentLane, 3) << "the next lane waits until it has reached this one";
    EXPECT_NEAR(drive.LinearVelocity(), 6, 0.2f);
    EXPECT_GT(stage.Object("Car").Position().z, 0.3f);

    stage.Object("Car").Send("OnRightInputUp");
    stage.Object("Car").Send("OnLeftInputDown");
    stage.Frames();
    EXPECT_EQ(drive.currentLane, 2);
    drive.OnContactBegin({});
    stage.Seconds(1.9);
    // An exact comparison, because the speed is held at 10 and not merely near it.
    EXPECT_EQ(drive.LinearVelocity(), 10);
}

class RacingTools : public test::RacingStage {
protected:
    ParallelTransportFrame& Spline(std::string_view middle, std::string_view end, std::string_view fields) {
        stage.Load(fmt::format(R"(
          - name: Spline
            ParallelTransportFrame: {{points: [A, B, C], {}}}
            children: [{{name: A, PTFPoint: {{}}}}, {{name: B, position: {}, PTFPoint: {{}}}}, {{name: C, position: {}, PTFPoint: {{}}}}]
        )",
                               fields, middle, end));
        return stage.Get<ParallelTransportFrame>("Spline");
    }
};

TEST_F(RacingTools, AFrameGoesOverTheTopWithoutTwistingAndBanks) {
    // The curve climbs and turns back over itself, and the data adds bank from 0 at 0.9 of the
    // length to 1 at its end. At 0.85 the frame is therefore inverted but not banked, while at the
    // end its up axis has rolled a quarter turn to the left.
    ParallelTransportFrame& frame = Spline("[0, 10, 20]", "[0, 30, 0]", "data: [[0.9, 0], [1, 1]]");
    frame.PushState();
    const auto place = frame.MoveToSpace(0.5f, 0.85f * frame.Curve().Length());
    EXPECT_TRUE(IsAt(frame.Frame().zAxis(), place.f1.normalized()));
    EXPECT_TRUE(IsAt(frame.Frame().xAxis(), engine::kRight));
    EXPECT_LT(frame.Frame().yAxis().y, 0) << "upside down";

    // A target behind the frame leaves it where it is, and one beyond the curve stops at the end.
    frame.MoveToSpace(0.5f, 1);
    EXPECT_TRUE(IsAt(frame.Frame().position(), place.f0));
    frame.MoveToSpace(0.5f, 1000);
    EXPECT_TRUE(IsAt(frame.Frame().yAxis(), -engine::kRight));
    frame.PopState();
    EXPECT_EQ(frame.StepForward(2, 1.5f), 1.5f) << "less than a step";
    EXPECT_EQ(frame.Space(), 0);
}

TEST_F(RacingTools, AFrameExtrudesAndDuplicates) {
    ParallelTransportFrame& frame = Spline("[0, 0, 20]", "[0, 0, 40]", "curveIntType: Linear");
    const std::vector<Vec3> edges{{2, 0, 0}, {-2, 0, 0}};
    engine::Mesh mesh;
    frame.Extrude(mesh, {}, edges, std::vector<std::vector<engine::Vec2>>{{{0, 0}, {1, 0}}, {{0, 1}, {1, 1}}}, false,
                  10, 30, 0);
    ASSERT_EQ(mesh.Arrays().positions.size(), 8u);
    // Each ring lists its vertices in the order of the edges, so the odd index 7 belongs to the
    // second edge, at x -2.
    EXPECT_TRUE(IsAt(mesh.Arrays().positions[7], {-2, 0, 20}, 0.05f));
    EXPECT_TRUE(IsAt(mesh.Arrays().normals[7], engine::kUp));
    EXPECT_EQ(mesh.Arrays().uvs[7], engine::Vec2(1, 1));
    // A length of 0 also clears what the mesh held before.
    frame.Extrude(mesh, {}, edges, {}, false, 10, 0, 0);
    EXPECT_TRUE(mesh.Arrays().positions.empty());

    frame.Reset();
    frame.DuplicateMerge(mesh, {}, engine::Mesh(engine::Geometry::Quad()), edges, true, true, 10, 30, 0);
    EXPECT_EQ(mesh.Arrays().positions.size(), 16u);
    // Four quads of four vertices make 16. A highest index of 15 shows that each copy's indices
    // were shifted past the vertices before it.
    EXPECT_EQ(std::ranges::max(mesh.Arrays().parts.at(0)), 15u);
    EXPECT_NEAR(mesh.LocalBounds().Max().z, 10, 0.5f);
}

TEST_F(RacingTools, AClosedSplineExtrudesAClosedTube) {
    ParallelTransportFrame& frame = Spline("[20, 0, 20]", "[40, 0, 0]", "curveIsClosed: true");
    const float length = frame.Curve().Length();
    EXPECT_TRUE(IsAt(frame.ResetAtSpace(1, length).f0, {}));
    EXPECT_TRUE(IsAt(frame.Frame().yAxis(), engine::kUp));
    const Vec3 carried = frame.ResetAtSpace(1, 40).f0;
    EXPECT_TRUE(IsAt(frame.ResetAtSpaceFast(40).f0, carried, 0.41f)) << "each step may be a hundredth long";

    frame.Reset();
    engine::Mesh mesh;
    frame.Extrude(mesh, {}, std::vector<Vec3>{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}}, {}, true, 10, length, 0);
    const auto& corners = mesh.Arrays().parts.at(0);
    // Where quads split in two meet all round a vertex, six triangles share it; at an open end it
    // would be three. Six everywhere means the last ring is joined to the first.
    for (std::uint32_t vertex = 0; vertex < mesh.Arrays().positions.size(); ++vertex)
        EXPECT_EQ(std::ranges::count(corners, vertex), 6) << "on an open edge: " << vertex;
    EXPECT_GT(mesh.LocalBounds().Max().x, 39);
}

TEST_F(RacingTools, ContainersKeepTheirTokensLinkedAndLinedUp) {
    stage.Write("templates/piece.yaml",
                "{name: Piece, Token: {lengthOrRadius: 10}, RacingBlock: {firstToken: ., lastToken: .}, "
                "RacingBlockContainer: {block: .}}");
    stage.Load(R"(
      - {name: A, from: piece, rotation: [-30, 0, 0], RacingBlockContainer: {resetTokenVerticalOrientation: true}}
      - {name: B, from: piece}
      - {name: C, from: piece}
    )");
    auto &a = stage.Get<RacingBlockContainer>("A"), &b = stage.Get<RacingBlockContainer>("B"),
         &c = stage.Get<RacingBlockContainer>("C");
    // Linking the same pair twice must not add a second token link. The last call closes the ring
    // A, B, C, A, so moving the blocks along has to stop when it comes round.
    b.SetPrevious(a);
    b.SetPrevious(a);
    b.SetNext(c);
    c.SetNext(a);
    EXPECT_THAT(stage.Get<Token>("A").nextLinks, ElementsAre(b.block->firstToken));
    a.MoveNextBlocks();
    // A climbs at 30 degrees, so its 10 m end at y 5, z 8.66. B is levelled and adds 10 to z only.
    EXPECT_TRUE(IsAt(c.Owner().Position(), {0, 5, 18.66f}));

    // The inserted container has no block, so it takes its place in the ring of containers but
    // breaks the token links on both sides of it.
    const auto gap = b.InsertAfter()->GetComponent<RacingBlockContainer>();
    EXPECT_TRUE(IsAt(gap->Owner().Position(), c.Owner().Position()));
    EXPECT_TRUE(stage.Get<Token>("C").prevLinks.empty());
    b.Remove();
    EXPECT_EQ(a.next, gap);
    EXPECT_EQ(gap->next, &c);
    EXPECT_TRUE(stage.Get<Token>("A").nextLinks.empty());
    EXPECT_EQ(a.InsertBefore()->GetComponent<RacingBlockContainer>()->prev, &c);
    EXPECT_TRUE(stage.Get<Token>("C").nextLinks.empty());
}

}  // namespace
