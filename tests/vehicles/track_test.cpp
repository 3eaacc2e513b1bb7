/*
 * Checks the track code at three levels: the geometry of single tokens and the branches made of
 * them, a map marker that reports pixels, and an endless road driven block by block. Scenes are
 * YAML text loaded through test::Stage. For the endless road the fixture first writes block
 * templates, Start loads a scene that names them by path and sends OnStartGame, and DriveTo then
 * moves the car in small steps. TrackReports, placed on the marker, the car or the track, records
 * the messages that arrive there, so tests can check their order as well as their content.
 */
#include <gmock/gmock.h>

#include "core/collections/tuple.h"
#include "core/level/level_root.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "support/stage.h"
#include "vehicles/track/ambient_controller.h"
#include "vehicles/track/neverending_player.h"
#include "vehicles/track/token_baked_lighting.h"
#include "vehicles/track/tokens_manager.h"
#include "vehicles/track/track_map.h"

namespace {

using engine::Ref;
using engine::Vec3;
using Qel::Math::QelVector3;
using Qel::Racing::TrackBranch;
using testing::ElementsAre;
using enum NeverendingTrackModified::AmbientName;

// Keeps what it is sent in order of arrival, with a list for each kind of message. The lists only
// grow, so a fresh record needs a new component, as the restart test gets along with its new car.
struct TrackReports : engine::Component {
    using Pixel = Qel::Core::Tuple<int, int>;

    static void Describe(engine::TypeBuilder<TrackReports>& type) {
        // Messages find their handlers by these strings, so they must match the names that the
        // senders use.
        type.Method("OnMapPosChanged", [](TrackReports& self, Pixel pixel) { self.pixels.push_back(pixel); })
            .Method("ChangeAmbient", [](TrackReports& self, int ambient) { self.ambients.push_back(ambient); })
            .Method("OnBlockChanged", [](TrackReports& self) {
                // The name is copied at once, because the block may be recycled under the car by
                // the time a test reads the list. The object needs a NeverendingPlayer with an
                // active block when this message comes.
                self.blocks.push_back(self.GetComponent<NeverendingPlayer>()->ActiveBlock()->block->Name());
            });
    }

    std::vector<Pixel> pixels;
    std::vector<int> ambients;
    std::vector<std::string> blocks;
};
ENGINE_TYPE(TrackReports);

// Allows for rounding in the sines and cosines of arcs, and prints the actual position when a
// check fails.
testing::AssertionResult IsAt(Vec3 actual, Vec3 expected) {
    if (glm::distance(actual, expected) < 1e-3f) return testing::AssertionSuccess();
    return testing::AssertionFailure() << QelVector3(actual).ToString();
}

/// A straight of 10, and then a fork into a quarter circle to either side.
class Tokens : public testing::Test {
protected:
    // Both arcs begin where the straight ends, at z = 10, with a radius of 20. Left therefore
    // turns about (-20, 0, 10) and Right, with curveDir -1, about (20, 0, 10). They are linked to
    // the straight but not to each other.
    Tokens() {
        stage.Load(R"(
          - name: Level
            LevelRoot: {worldBoundsMin: [-99, -99, -99], worldBoundsMax: [99, 99, 99]}
            TokensManager: {}
            children:
              - name: Straight
                Token: {lengthOrRadius: 10, width: 8, nextLinks: [../Left, ../Right]}
                TokenBakedLighting: {}
                LevelObject: {category: tokens, layersMask: 1}
              - name: Left
                position: [0, 0, 10]
                Token: {type: Curve, lengthOrRadius: 20, width: 8, arcAngle: 90, prevLinks: [../Straight]}
              - name: Right
                position: [0, 0, 10]
                Token: {type: Curve, curveDir: -1, lengthOrRadius: 20, width: 8, arcAngle: 90, prevLinks: [../Straight]}
        )");
    }

    Token& Piece(std::string_view name) { return stage.Get<Token>(name); }

    test::Stage stage;
};

TEST_F(Tokens, CoordinatesGoToTheWorldAndBack) {
    // Along runs from 0 to 1 over a token and may go beyond; across is 1 at the right-hand edge,
    // half the width of 8 from the middle. At the end of Left that edge is the outer one, with
    // radius 20 + 4 and z = 10 + 24 = 34; at the end of Right it is the inner one, with z = 10 +
    // 16 = 26. Along -1 carries on backwards round the same circle.
    const struct {
        const char* token;
        float along, across;
        Vec3 position, tangent;
    } cases[] = {
        {"Straight", 0.5f, 1, {4, 0, 5}, {0, 0, 1}}, {"Left", 1, 0, {-20, 0, 30}, {-1, 0, 0}},
        {"Left", 1, 1, {-20, 0, 34}, {-1, 0, 0}},    {"Right", 1, 1, {20, 0, 26}, {1, 0, 0}},
        {"Left", -1, 0, {-20, 0, -10}, {1, 0, 0}},   {"Right", -1, 0, {20, 0, -10}, {-1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("{} {} {}", c.token, c.along, c.across));
        QelVector3 position, tangent;
        Piece(c.token).TokenToWorld(c.along, c.across, position, tangent);
        EXPECT_TRUE(IsAt(position, c.position));
        EXPECT_TRUE(IsAt(tangent, c.tangent));
        float along = 0, across = 0;
        // The way back starts from the expected position and not the computed one, so an error in
        // one direction can't cancel out in the other.
        Piece(c.token).WorldToToken(c.position, along, across);
        EXPECT_TRUE(IsAt({along, across, 0}, {c.along, c.across, 0}));
    }
}

TEST_F(Tokens, BoundsHoldTheBulgeOfATurnedArc) {
    for (const char* name : {"Left", "Right"}) {
        Token& arc = Piece(name);
        // Turned by 30 degrees and widened to 200, the arc reaches furthest at points between its
        // ends, so bounds taken from the end points alone would be too small.
        arc.Owner().SetPose({}, engine::FromEuler({0, 30, 0}));
        arc.arcAngle = 200;
        arc.OnMove();
        engine::Bounds sampled;
        // A step is 200 / 2000 = 0.1 degrees. At the outer radius of 24 the samples miss the true
        // extreme by about 0.00001, well inside the tolerance of IsAt.
        for (int step = 0; step <= 2000; ++step) {
            for (const float edge : {-1.0f, 1.0f}) sampled.Encapsulate(Vec3(arc.PointAt(step / 2000.0f, edge)));
        }
        EXPECT_TRUE(IsAt(arc.ComputeBounds().min, sampled.Min())) << name;
        EXPECT_TRUE(IsAt(arc.ComputeBounds().max, sampled.Max())) << name;
    }
}

TEST_F(Tokens, ABranchMapsTrackPositionsToPlaces) {
    TrackBranch branch(100);
    branch.AddToken(Piece("Straight"));
    branch.AddToken(Piece("Left"));
    branch.SetLengthScale(2);
    // The branch starts at 100. Its length is 10 for the straight plus 20 * pi / 2 = 31.4159 for
    // the quarter circle, and the scale of 2 doubles that, which gives 182.83.
    EXPECT_NEAR(branch.GetTrackPosition(Piece("Left"), 1), 100 + 2 * 41.4159, 1e-3);

    // An offset is taken back to a length by the start and the scale: (110 - 100) / 2 = 5 along
    // the straight. The seam at 120 still belongs to the straight. Offsets outside the branch are
    // held to its ends, 0 to the start and 999 to the end of Left.
    const std::tuple<float, const char*, Vec3> cases[] = {{0, "Straight", {0, 0, 0}},
                                                          {110, "Straight", {0, 0, 5}},
                                                          {120, "Straight", {0, 0, 10}},
                                                          {999, "Left", {-20, 0, 30}}};
    for (const auto& [offset, name, expected] : cases) {
        QelVector3 position, tangent;
        EXPECT_EQ(branch.EvaluateAt(offset, 0, position, tangent)->Owner().Name(), name);
        EXPECT_TRUE(IsAt(position, expected)) << offset;
    }
}

TEST_F(Tokens, TheSearchWalksLinksBothWaysAndFilters) {
    const TokensManager& manager = *TokensManager::Instance();
    // One unit past the fork the arcs have hardly parted: the point is 20.02 from either centre,
    // and each road covers 16 to 24.
    const QelVector3 onBothArcs{0, 0, 11};
    EXPECT_THAT(manager.GetTokens(onBothArcs), testing::IsEmpty()) << "nothing is indexed yet";
    LevelRoot::Instance()->Initialize();
    EXPECT_EQ(manager.GetTokens(onBothArcs).size(), 2u);

    TrackBranch right;
    right.AddToken(Piece("Right"));
    right.mask = 2;
    TokensManager::TokenHit hit;
    // The search starts on Left but has to find a token of the right-hand branch, so it must go
    // back to the straight and forward again by its other link.
    ASSERT_TRUE(manager.GetToken(onBothArcs, Piece("Left"), right, hit));
    EXPECT_EQ(hit.token.Get(), &Piece("Right"));
    EXPECT_EQ(manager.GetTokens(onBothArcs, {}, {}, false, 1).size(), 1u);
    // The straight's edge is at x = 4, so a point at x = 5 beside it lies on no token.
    EXPECT_FALSE(manager.GetToken({5, 0, 5}, hit));
}

TEST_F(Tokens, ToolsMakeASurfaceWallsAndALightGrid) {
    Ref<engine::Mesh> mesh;
    Piece("Straight").CreateMesh(1, mesh, true);
    Piece("Left").CreateMesh(4, mesh, true);
    // Both calls share one mesh, and the second adds to it. One step needs 2 rows of 2 vertices
    // and four steps need 5 rows, so 4 + 10 = 14.
    EXPECT_EQ(mesh->Arrays().positions.size(), 14u);
    for (const Vec3& normal : mesh->Arrays().normals) EXPECT_TRUE(IsAt(normal, engine::kUp));

    Piece("Straight").CreateBoxColliders(3, 0, 2, 1);
    // The second call has to replace the boxes of the first, or there would be more than 3
    // children.
    Piece("Straight").CreateBoxColliders(1, 0, 2, 1);
    EXPECT_EQ(stage.Object("Straight").ChildCount(), 3);
    // The ground ends at half the width, 8 / 2 = 4, with its top at 0. The left wall stands
    // outside it, with its inner face at -4. Both reach 0.1 past the token's length of 10.
    EXPECT_TRUE(IsAt(stage.Get<engine::Collider>("Ground").WorldBounds().Max(), {4, 0, 10.1f}));
    EXPECT_TRUE(IsAt(stage.Get<engine::Collider>("WallLeft").WorldBounds().Max(), {-4, 2, 10.1f}));

    stage.Get<TokenBakedLighting>("Straight").TakeSamples();
    // One sample for each unit of the 10 by 8 surface, with three numbers each, makes 240.
    EXPECT_EQ(stage.Get<TokenBakedLighting>("Straight").samples->data.size(), 10u * 8 * 3);
}

TEST(TrackMap, AMarkerReportsEachNewPixel) {
    test::Stage stage;
    stage.Load(R"(
      - {name: Map, TrackMap: {bounds: {center: [0, 0, 0], size: [200, 0, 100]}, imageWidth: 400, imageHeight: 200}}
      - {name: Car, TrackMapMarker: {map: /Map}, TrackReports: {}}
    )");
    // The car stands still for two frames, yet only one report is expected for them, since its
    // pixel doesn't change.
    stage.Frames(2);
    stage.Object("Car").SetPosition({50, 0, 500});
    stage.Frames();
    using Pixel = TrackReports::Pixel;
    // The map has 2 pixels to a unit, so the centre is (200, 100) and x = 50 gives (50 + 100) * 2
    // = 300. Rows run against z, and z = 500 lies far outside the bounds, so it is held to row 0.
    EXPECT_THAT(stage.Get<TrackReports>("Car").pixels, ElementsAre(Pixel{200, 100}, Pixel{300, 0}));
}

// Blocks are 100 long from Entry to Exit and run straight along z, so the blocks visited follow
// from the distance: at z = 250 the car is in its third.
class EndlessTrack : public testing::Test {
protected:
    EndlessTrack() {
        stage.Write("templates/t/block.yaml", R"(
          name: Block
          NeverendingBlock: {links: [Entry, Exit], firstToken: Token, layers: [{name: A, diffMin: 0}]}
          children:
            - {name: Entry, NeverendingBlockLink: {}}
            - {name: Exit, position: [0, 0, 100], NeverendingBlockLink: {}}
            - {name: Token, Token: {lengthOrRadius: 100, width: 17.5}}
        )");
        for (const char* name : {"field", "gate", "farewell", "mouth", "tunnel", "town"}) Block(name);
    }

    // Lays the fields in more over the common block, and writing a known name again replaces that
    // template. With nothing to add, the comma left before the brace is still valid YAML. Call it
    // before Start, which loads the scene that uses the templates.
    void Block(std::string_view name, std::string_view more = {}) {
        stage.Write(fmt::format("templates/t/{}.yaml", name),
                    fmt::format("{{from: t/block, name: {}, {}}}", name, more));
    }

    // The argument fills in the first ambient's entry between its fixed gate and farewell, so a
    // test can choose which blocks are drawn there. Braces are doubled because the text passes
    // through fmt::format.
    void Start(std::string_view firstAmbient = "blocks: [$templates/t/field]") {
        stage.Load(fmt::format(R"(
          - {{name: Time, TimeManager: {{}}}}
          - {{name: Car, tag: Player, NeverendingPlayer: {{}}, TrackReports: {{}}}}
          - name: Track
            TrackReports: {{}}
            NeverendingTrackModified:
              minDistance: 150
              distForDeletion: 30
              ambientsBlockList:
                - {{firstAmbientBlock: $templates/t/gate, lastAmbientBlock: $templates/t/farewell, {}}}
                - {{blocks: [$templates/t/town]}}
                - {{firstAmbientBlock: $templates/t/mouth, blocks: [$templates/t/tunnel]}}
            AmbientController:
              ambientConfigurationList:
                - {{ambientIdList: [NY_BRIDGE], minDurationInMeters: 1000, maxDurationInMeters: 1000}}
                - {{ambientIdList: [NY_TUNNEL], minDurationInMeters: 500, maxDurationInMeters: 500,
                   minSingleAmbientDurationInMeters: 300, maxSingleAmbientDurationInMeters: 300}}
        )",
                               firstAmbient));
        track = stage.Get<NeverendingTrackModified>("Track");
        car = stage.Get<NeverendingPlayer>("Car");
        track->Owner().Send("OnStartGame");
    }

    /// Along z, and checks at every step that the car knows where it is.
    void DriveTo(float z) {
        // Goes in steps of 10, with a frame after each, so that the track can lay road ahead and
        // clear it behind. The road runs along z, so the track position must equal z; a
        // longitudinal value above 1 means that the car has passed the end of the last token.
        for (Vec3 position = car->Owner().Position(); position.z < z;) {
            position.z += 10;
            car->Owner().SetPosition(position);
            stage.Frames();
            ASSERT_NEAR(car->TrackPos(), position.z, 0.01);
            ASSERT_LE(car->TokenLongitudinal(), 1) << "the road ended at " << position.z;
        }
    }

    const std::vector<std::string>& Visited() { return car->GetComponent<TrackReports>()->blocks; }
    static std::size_t BlocksOnRoad() { return engine::FindComponents<NeverendingBlock>().size(); }

    test::Stage stage;
    Ref<NeverendingTrackModified> track;
    Ref<NeverendingPlayer> car;
};

TEST_F(EndlessTrack, RecyclesBlocksUnderTheCarThroughASwapAndARestart) {
    Start();
    DriveTo(3050);
    // At 3050 the car is in the block from 3000 to 3100, the 31st. At most 3 log lines for new
    // blocks against 31 visits show that blocks are used again.
    EXPECT_EQ(Visited().size(), 31u);
    EXPECT_LE(BlocksOnRoad(), 4u);
    EXPECT_LE(stage.log.Count("New block #"), 3);
    EXPECT_EQ(car->GetDifficultyValue(), 100);

    engine::DestroyNow(car->Owner());
    // The track has to get through a frame without any car before the new one arrives.
    stage.Frames();
    car = stage.Add<NeverendingPlayer>("Tank");
    car->Owner().SetTag("Player");
    car->Owner().SetPosition({0, 0, 3050});
    // The new car must be made the track's controller and be put on the first branch before it
    // drives, since OnStartGame isn't sent again here.
    track->controller = car;
    car->StartRunning(track->FirstBranch());
    DriveTo(3500);
    // The way in comes round again far down the road, so that the next run has to move it back, children and all.
    track->ChangeAmbient(BEACH);
    DriveTo(3900);

    // This change is still pending when the game ends. It must not carry over: the next run opens
    // with gate and field again.
    track->ChangeAmbient(EU_TUNNEL);
    track->Owner().Send("OnGameover");
    EXPECT_EQ(BlocksOnRoad(), 0u);
    car->Owner().SetPosition({});
    // The second car had no recorder until now, so Visited() holds the second run alone.
    car->Owner().AddComponent<TrackReports>();
    track->Owner().Send("OnStartGame");
    for (const Ref<engine::SceneObject>& part : track->FirstBranch()->Head()->block->Children()) {
        EXPECT_TRUE(part->IsActive()) << part->Name();
    }
    DriveTo(250);
    EXPECT_THAT(Visited(), ElementsAre("gate", "field", "field"));

    track->DestroyAllFromScene();
    stage.Frames(2);
    // Inactive objects are searched too, so blocks kept for reuse must be gone as well.
    EXPECT_THAT(engine::FindComponents<NeverendingBlock>(engine::Inactive::Include), testing::IsEmpty());
}

TEST_F(EndlessTrack, ACarThatOutrunsTheRoadIsCaughtUpWith) {
    Start();
    // Jumps far past the road, which is laid only some 150 ahead, and allows 20 frames to catch
    // up. The checks in DriveTo then show that the car is on the road again.
    car->Owner().SetPosition({0, 0, 1000});
    stage.Frames(20);
    DriveTo(1200);
}

TEST_F(EndlessTrack, TwoQuickChangesStillLeaveByTheExitAndComeInByTheEntry) {
    Start();
    track->Owner().Send("ChangeAmbient", EU_CITY);
    track->Owner().Send("ChangeAmbient", US_SMALLTOWN);
    DriveTo(450);
    // Gate and field were already laid when the changes came. The second change replaces the
    // first, so town never appears, but the old ambient's farewell and the new one's mouth are
    // both kept.
    EXPECT_THAT(Visited(), ElementsAre("gate", "field", "farewell", "mouth", "tunnel"));
}

TEST_F(EndlessTrack, StagesChangeOnceAtEachBoundary) {
    Start();
    std::vector<int> changedAt;
    const std::vector<int>& ambients = stage.Get<TrackReports>("Track").ambients;
    for (int distance = 5; distance < 2900; distance += 10) {
        stage.Get<AmbientController>("Track").Advance(static_cast<float>(distance));
        // Only new entries get the current distance; earlier ones keep theirs. Two changes in one
        // step would show as the same distance twice.
        changedAt.resize(ambients.size(), distance);
    }
    // Distances are tried at 5, 15, 25 and so on, so a boundary at 1000 shows at 1005. The second
    // stage lasts 500 and changes its ambient after 300, hence 1305 and 1505. Then the 1000 and
    // the 300 come round again, at 2505 and 2805.
    EXPECT_THAT(changedAt, ElementsAre(1005, 1305, 1505, 2505, 2805));
    EXPECT_THAT(ambients, ElementsAre(13, 13, 12, 13, 13));
}

TEST_F(EndlessTrack, TheDrawHeedsLinksAndDifficulty) {
    // Toll is on both lists of this exit, and the check below wants toll after each bridge, so the
    // white list wins.
    Block("bridge", R"(children: [{name: Exit, NeverendingBlockLink: {whiteList: [$templates/t/toll],
                                                                      blackList: [$templates/t/toll]}}])");
    Block("toll", "children: [{name: Exit, NeverendingBlockLink: {blackList: [$templates/t/toll]}}]");
    // It is the most frequent block, but its ordinary layer needs a difficulty of 50. The Relax
    // layer, open from 0, must not let it in early, so it may not be among the first 10 blocks.
    Block("late", "NeverendingBlock: {frequency: Highest, layers: [{diffMin: 50}, {name: Relax, diffMin: 0}]}");
    Start("blocks: [$templates/t/field, $templates/t/bridge, $templates/t/toll, $templates/t/late]");
    DriveTo(6000);

    const std::vector<std::string>& blocks = Visited();
    for (std::size_t i = 1; i < blocks.size(); ++i) {
        EXPECT_TRUE(blocks[i - 1] != "bridge" || blocks[i] == "toll") << i;
        EXPECT_FALSE(blocks[i - 1] == "toll" && blocks[i] == "toll") << i;
        EXPECT_FALSE(blocks[i] == "late" && i < 10) << i;
    }
    // Guards the loop above, which would pass just as well if one of these blocks had never been
    // drawn.
    EXPECT_THAT(blocks, testing::IsSupersetOf({"field", "bridge", "toll", "late"}));
}

TEST_F(EndlessTrack, WhereNothingMayFollowAnyBlockOfTheAmbientDoes) {
    // The only block allowed after this one belongs to another ambient, so the draw finds no match
    // and falls back on the current ambient's own blocks.
    Block("dead_end", "children: [{name: Exit, NeverendingBlockLink: {whiteList: [$templates/t/town]}}]");
    Start("blocks: [$templates/t/field, $templates/t/dead_end]");
    DriveTo(2000);
    EXPECT_THAT(Visited(), testing::Contains("dead_end"));
    EXPECT_THAT(Visited(), testing::Not(testing::Contains("town")));
}

TEST_F(EndlessTrack, ARelaxStretchShowsItsOwnLayerForItsLength) {
    Block("hard", "NeverendingBlock: {excludeFromRelax: true, frequency: Highest}");
    // The masks pick layers by bit: 1 shows Cones in the first layer, 2 shows Bench in the second,
    // Relax.
    Block("park", R"(NeverendingBlock: {layers: [{diffMin: 0}, {name: Relax}]},
                     children: [{name: Cones, NeverendingObject: {layersMask: 1}, MeshRenderer: {}},
                                {name: Bench, NeverendingObject: {layersMask: 2}, MeshRenderer: {}}])");
    Start("blocks: [$templates/t/hard, $templates/t/park]");
    // The stretch begins by time, while the car stands still.
    ASSERT_TRUE(stage.Until([&] { return track->IsRelaxing(); }, 46));
    // Two blocks reach to 200, and from 70 the road must reach 70 + 150 = 220, so a third is laid
    // during the stretch. It has to be park, since hard is excluded.
    DriveTo(70);
    const engine::SceneObject& newest = *track->FirstBranch()->Tail()->block;
    ASSERT_EQ(newest.Name(), "park");
    EXPECT_TRUE(newest.FindChild("Bench")->GetComponent<engine::Visual>()->IsEnabled());
    EXPECT_FALSE(newest.FindChild("Cones")->GetComponent<engine::Visual>()->IsEnabled());
    EXPECT_FALSE(track->IsRelaxing());

    DriveTo(2010);
    // This far along no new stretch begins, though the wait is as long as the first one.
    EXPECT_FALSE(stage.Until([&] { return track->IsRelaxing(); }, 46));
}

TEST_F(EndlessTrack, AtAForkTheCarTakesTheFirstExitAndTheOtherRoadIsCleared) {
    // The token's own links name Aside first, but the block lists Exit before Slip, and Exit
    // starts from Ahead. The car must follow the block's order, which keeps it at x = 0.
    Block("fork", R"(
        NeverendingBlock: {links: [Entry, Exit, Slip]},
        children: [{name: Token, Token: {lengthOrRadius: 50, nextLinks: [../Aside, ../Ahead]}},
                   {name: Ahead, position: [0, 0, 50], Token: {lengthOrRadius: 50, width: 17.5}},
                   {name: Aside, position: [30, 0, 50], Token: {lengthOrRadius: 50, width: 17.5}},
                   {name: Exit, NeverendingBlockLink: {firstBranchToken: ../Ahead}},
                   {name: Slip, position: [30, 0, 100], NeverendingBlockLink: {firstBranchToken: ../Aside}}])");
    Start("blocks: [$templates/t/fork]");
    track->ChangeAmbient(EU_CITY);
    DriveTo(650);
    EXPECT_NEAR(car->TokenTrasversal(), 0, 1e-3);
    EXPECT_EQ(Visited().size(), 7u);
    // The early change of ambient leaves a single fork on the road, so just one side road is
    // cleared.
    EXPECT_EQ(stage.log.Count("Clearing branch #"), 1);
    for (const auto& block : engine::FindComponents<NeverendingBlock>()) EXPECT_EQ(block->Owner().Position().x, 0);
}

TEST_F(EndlessTrack, TheSessionCountsFromTheTutorialsEndUntilDeath) {
    Start();
    DriveTo(120);
    car->Owner().Send("OnTutorialEnd");
    DriveTo(200);
    car->Owner().Send("OnDie");
    DriveTo(300);
    // Counts from 120 to 200. Neither the stretch before the tutorial's end nor the 100 driven
    // after death adds to it.
    EXPECT_NEAR(car->SessionMeters(), 80, 0.01);
    EXPECT_EQ(car->GetDifficultyValue(), 4);
}

}  // namespace
