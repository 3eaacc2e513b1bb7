/*
 * Runs scenery components, image effects, ribbons, mesh morphs and light probes, and compares the
 * results with numbers that follow from the values put in. The fixture loads a clock first; its
 * tests, apart from the ribbon's, then load a scene from YAML, step it by frames or seconds and
 * read positions, materials or pixels back. The blur tests share one scene of two cards and judge
 * sharpness by counting grey pixels in a screenshot, separately for each half. The light probe
 * test works on plain data and needs no stage.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween.h"
#include "run/effects/image_effects.h"
#include "run/effects/light_probe_utils.h"
#include "run/effects/mesh_morpher.h"
#include "run/effects/polyline.h"
#include "run/props/buoyancy.h"
#include "run/props/movers.h"
#include "run/props/quorvel_object.h"
#include "run/props/scrolling.h"
#include "support/stage.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Qel::VFX::Polyline;

class Scenery : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so a TimeManager is loaded before the test's
    // own objects.
    Scenery() { stage.Load("[{name: Clock, TimeManager: {}}]", "Clock"); }

    Vec3 At(std::string_view name) { return stage.Object(name).Position(); }

    /// The least and the greatest reading over that many frames.
    Vec2 RangeOver(int frames, const std::function<float()>& read) {
        // The range starts inside out, so the first reading replaces both ends; with zero frames
        // it stays that way.
        Vec2 range{engine::kInfinity, -engine::kInfinity};
        for (int i = 0; i < frames; ++i) {
            // The frame runs before the reading, so the state at the call itself is not counted.
            stage.Frames();
            // The reading is taken twice a frame, so the function passed in must not change what
            // it reads.
            range = {std::min(range.x, read()), std::max(range.y, read())};
        }
        return range;
    }

    test::Stage stage;
};

// Ranges are compared as a pair of least and greatest, so one distance checks both ends; each run
// of frames has to be long enough for a full swing.
TEST_F(Scenery, MoversKeepToTheirRanges) {
    stage.Write("templates/bird.yaml", "{name: Bird, Bird: {amplitudeX: 2, speedX: 360}}");
    stage.Load(R"(
      - {name: Sign, position: [0, 3, 0], RotationAround: {type: ABClassic, Pivot: [0, 2, 0], ABAngles: [20, 340]}}
      - {name: Stuck, RotationAround: {type: ABClassic, ABAngles: [20]}}
      - {name: Ball, position: [0, 1, 0], BounceBehaviour: {}}
      - {name: Mill, Rotate: {speed: [0, 90, 0]}}
      - {name: Wheel, SwarmCenter: {speed: 30}}
      - {name: Flock, Swarm: {bird: $templates/bird, birdsCount: 3, swarmRadius: 5, amplitude: 1, speed: 180}}
    )");
    // DeltaAngle turns 340 degrees into -20, so the swing reads as -20 to 20 instead of jumping at
    // the full circle.
    const Vec2 swing = RangeOver(200, [&] { return engine::DeltaAngle(0, stage.Object("Sign").Euler().x); });
    EXPECT_NEAR(swing.x, -20, 1);
    EXPECT_NEAR(swing.y, 20, 1);
    // The pivot counts from the sign's own place: [0, 3, 0] plus [0, 2, 0] is [0, 5, 0], and the
    // sign keeps the pivot's length of 2 from it.
    EXPECT_NEAR(glm::distance(At("Sign"), Vec3(0, 5, 0)), 2, 0.01);
    // One angle gives nothing to swing between, so the object keeps its rotation.
    EXPECT_EQ(stage.Object("Stuck").Rotation(), engine::Quat());

    EXPECT_LT(glm::distance(RangeOver(100, [&] { return At("Ball").y; }), Vec2(1, 1.2f)), 0.01f);
    EXPECT_LT(glm::distance(RangeOver(100, [&] { return At("Flock").y; }), Vec2(-1, 1)), 0.01f);
    ASSERT_EQ(stage.Object("Flock").ChildCount(), 3);
    // Only the width is checked, twice the amplitudeX of 2, which leaves open where in the flock
    // this bird has its place.
    const Vec2 wander = RangeOver(50, [&] { return At("Bird").x; });
    EXPECT_NEAR(wander.y - wander.x, 4, 0.05);

    // Both rotations are copied before the second passes, so what the earlier frames turned does
    // not count: the speeds of 90 and 30 show as those angles.
    const engine::Quat mill = stage.Object("Mill").Rotation(), wheel = stage.Object("Wheel").Rotation();
    stage.Seconds(1);
    EXPECT_NEAR(engine::Angle(mill, stage.Object("Mill").Rotation()), 90, 0.5);
    EXPECT_NEAR(engine::Angle(wheel, stage.Object("Wheel").Rotation()), 30, 0.5);
}

TEST_F(Scenery, ABounceThatATweenCutsShortStartsAgainWhereTheTweenLeftIt) {
    stage.Load("[{name: Ball, position: [0, 1, 0], BounceBehaviour: {}}]");
    stage.Seconds(0.4);
    engine::TweenLocalPosition(stage.Object("Ball"), engine::Axis::Y, 5, 0.3f);
    stage.Seconds(0.5);
    EXPECT_LT(glm::distance(RangeOver(100, [&] { return At("Ball").y; }), Vec2(5, 5.2f)), 0.01f);
}

// The YAML starts AnimNum at 0 and Glide asks for more than 0, so reaching Glide shows that the
// parameter was raised while running, and Flap after it that this does not hold for good.
TEST_F(Scenery, ABirdTakesEachOfItsAnimationsInTime) {
    stage.Load(R"(
      - name: Gull
        Bird: {animCount: 1}
        Animator:
          machine:
            StateMachine:
              parameters: {AnimNum: 0}
              states:
                Choose:
                  tag: NewAnim
                  clip: {Clip: {length: 0.1}}
                  on: [{to: Glide, after: clip, when: AnimNum > 0}, {to: Flap, after: clip}]
                Flap: {tag: Flap, clip: {Clip: {length: 0.1}}, on: [{to: Choose, after: clip}]}
                Glide: {tag: Glide, clip: {Clip: {length: 0.1}}, on: [{to: Choose, after: clip}]}
    )");
    // Other states, such as Choose, may come in between; what counts is that these three are
    // reached in this order.
    for (const engine::Name tag : {engine::Name("Glide"), engine::Name("Flap"), engine::Name("Glide")}) {
        EXPECT_TRUE(stage.Until([&] { return stage.Get<engine::Animator>("Gull").CurrentState().tag == tag; }));
    }
}

TEST_F(Scenery, SkiesFollowAndMarkersAct) {
    // The scene is kept to tell below whether the advert has left it.
    const auto scene = stage.Load(R"(
      - {name: Sky, position: [0, 7, 0]}
      - {name: Eye, position: [1, 2, 3], CameraSky: {sky: /Sky, offset: [0, 0, 10]}}
      - {name: Dome, QuorvelSkyManager: {controller: /Eye, startOffset: [0, 1, 0]}}
      - {name: Mist, ParticleSystem: {}, ChangeParticleSystemSortingOrder: {NewSortingOrder: 4}}
      - {name: Advert, AdvRootBehaviour: {}, AutoPrefab: {}, AutoPrefabSettings: {destinationPath: adverts}}
      - name: Flag
        ClipPlayer: {clip: {Clip: {length: 100}}, playOnEnable: false}
        AnimationRandomTime: {}
    )");
    stage.Frames();
    // The sky takes x and z from the eye plus the offset, 1 + 0 and 3 + 10, but keeps its own
    // height of 7.
    EXPECT_EQ(At("Sky"), Vec3(1, 7, 13));
    // The dome follows in height too: [1, 2, 3] plus [0, 1, 0].
    EXPECT_EQ(At("Dome"), Vec3(1, 3, 3));
    EXPECT_EQ(stage.Get<engine::ParticleSystem>("Mist").sortingOrder, 4);
    EXPECT_NE(&stage.Object("Advert").OwnerScene(), scene.Get());
    // The clip is not played on enable, so a time past 0.1 comes from the random start and not
    // from playing.
    EXPECT_GT(stage.Get<engine::ClipPlayer>("Flag").State().Time(), 0.1f);
}

// The three objects wrap and step differently, so 2.5 seconds lead to a different kind of offset
// for each.
TEST_F(Scenery, TexturesScrollSmoothlyOrInStepsAndOnlyAlongScaledAxes) {
    stage.Write("assets/paint.yaml", "water: {Material: {textureScale: [1, 0]}}");
    stage.Load(R"(
      - {name: Shifts, TexShiftManager: {texShiftDescs: [{material: $paint/water, dt: 2, shift: [1, 1]}]}}
      - {name: Film, MeshRenderer: {}, TextureShifter: {smooth: false, shift: [0.75, -0.25]}}
      - name: Belt
        MeshRenderer: {}
        ScrollingUVs: {uvAnimationRate: [0, 2]}
        SetScrollSpeed: {speed: 2, flipDirection: true}
    )");
    stage.Seconds(2.5);
    engine::Material& water = stage.Asset<engine::Material>("paint/water");
    // A shift of 1 per 2 seconds comes to 1.25 and wraps to 0.25; y stays at 0 because the
    // texture's scale there is 0.
    EXPECT_LT(glm::distance(water.textureOffset, Vec2(0.25f, 0)), 0.02f);
    // Two whole steps give 1.5 and -0.5, which both wrap to 0.5. Nothing is added for the half
    // second, so the comparison can be exact.
    EXPECT_EQ(stage.Get<engine::Visual>("Film").OwnMaterial().textureOffset, Vec2(0.5f, 0.5f));
    const engine::Material& belt = stage.Get<engine::Visual>("Belt").OwnMaterial();
    // The belt's offset is not wrapped: 2 per second for 2.5 seconds is 5. The timer runs at the
    // same speed, but backwards.
    EXPECT_NEAR(belt.GetTextureOffset("_BumpMap").y, 5, 0.05);
    EXPECT_NEAR(belt.GetFloat("_EnvTimer"), -5, 0.05);

    // This material is already in the list, so adding it again must not make a second entry that
    // shifts it twice.
    TexShiftManager::Instance()->AddMaterial(water, 1, {1, 0}, true);
    EXPECT_EQ(TexShiftManager::Instance()->texShiftDescs.size(), 1u);
    // The water material is an asset that outlives the manager, so its offset has to be put back
    // when the manager goes.
    engine::DestroyNow(stage.Object("Shifts"));
    EXPECT_EQ(water.textureOffset, Vec2());
}

// The box is 2 high. With the water at height 0, a centre at 1.5 leaves its bottom at 0.5, clear
// of the water; at rest the centre is at 0.5 and the bottom at -0.5, so 0.5 of 2 is under.
TEST_F(Scenery, ABuoySettlesAQuarterUnderWater) {
    stage.Load(R"(
      - {name: Ocean, OceanBase: {}}
      - name: Buoy
        position: [0, 1.5, 0]
        Body: {mass: 100}
        BoxCollider: {size: [2, 2, 2]}
        Buoyancy: {samplePoints: [[-0.8, 0, -0.8], [0.8, 0, -0.8], [-0.8, 0, 0.8], [0.8, 0, 0.8]]}
    )");
    stage.Frames(2);
    EXPECT_FALSE(stage.Get<Buoyancy>("Buoy").isInWater);
    stage.Seconds(10);
    EXPECT_TRUE(stage.Get<Buoyancy>("Buoy").isInWater);
    EXPECT_NEAR(At("Buoy").y, 0.5, 0.05);
}

TEST_F(Scenery, StandInsRunOutQuietlyAndComeBack) {
    stage.Write("templates/tumble.yaml", "{name: Tumble}");
    stage.Load(R"(
      - {name: Track, QuorvelObjectManager: {animatedObstacles: [{type: Trash, model: $templates/tumble, cacheSize: 1}]}}
      - {name: First, MeshRenderer: {}, QuorvelObject: {}}
      - {name: Second, position: [4, 0, 0], QuorvelObject: {}}
    )");
    stage.Frames();
    QuorvelObject &first = stage.Get<QuorvelObject>("First"), &second = stage.Get<QuorvelObject>("Second");
    first.ObstacleHit();
    second.ObstacleHit();
    EXPECT_FALSE(stage.Get<engine::Visual>("First").IsEnabled());
    EXPECT_TRUE(first.animationStarted);
    EXPECT_FALSE(second.animationStarted);

    first.Owner().Send("OnPopFromTrack");
    second.ObstacleHit();
    EXPECT_EQ(second.animatedInstance->Position(), At("Second"));
}

// A point on the z axis, facing along it; the width of 2 puts the ribbon's edges at x = -1 and 1.
Polyline::Point Mark(float z, bool isFirst = false) {
    return {.point = {0, 0, z}, .tangent = engine::kForward, .normal = engine::kUp, .width = 2, .isFirst = isFirst};
}

// Six marks, at 0 to 5, go into a ribbon for four, so the oldest two drop out and 2 to 5 remain.
TEST_F(Scenery, ARibbonWrapsWithoutAGapAndRefusesCrowdedPoints) {
    Polyline ribbon("Marks", 4, Mark(0));
    for (float z = 1; z <= 5; ++z) ribbon.PushBack(Mark(z));
    // The mesh is read only after a flush, here and after SetBack, so that its bounds take in the
    // latest points.
    ribbon.Flush();
    EXPECT_EQ(ribbon.Count(), 4);
    EXPECT_EQ(ribbon.Back().point.z, 5);
    EXPECT_EQ(ribbon.Mesh()->LocalBounds().Min(), Vec3(-1, 0, 2));
    EXPECT_EQ(ribbon.Mesh()->LocalBounds().Max(), Vec3(1, 0, 5));

    // SetBack moves the last point from 5 to 7 and adds none, so index 4 still lies past the end.
    ribbon.SetBack(Mark(7));
    ribbon.Flush();
    EXPECT_EQ(ribbon.Mesh()->LocalBounds().Max().z, 7);
    EXPECT_THROW(ribbon[4], engine::Error);

    ribbon.minDistBetweenPoints = 1;
    // From 7 to 9 is 2, far enough; from 9 to 9.5 is only 0.5, which is refused unless the point
    // is marked as the first of a new piece.
    EXPECT_TRUE(ribbon.AddPoint(Mark(9)));
    EXPECT_FALSE(ribbon.AddPoint(Mark(9.5f)));
    EXPECT_TRUE(ribbon.AddPoint(Mark(9.5f, true)));
}

// The meshes hold the same texture coordinates in a different order: the flat one's vertex 1
// matches the tall one's vertex 0. Paired by index, it would move towards [1, 0, 0] instead of
// upwards.
TEST_F(Scenery, AMorphPairsVerticesByTheirTextureCoordinates) {
    const engine::Geometry flat{
        .positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, .uvs = {{0, 0}, {0, 1}, {1, 0}}, .parts = {{0, 1, 2}}};
    const engine::Geometry tall{
        .positions = {{0, 3, 0}, {1, 0, 0}, {0, 0, 0}}, .uvs = {{0, 1}, {1, 0}, {0, 0}}, .parts = {{0, 1, 2}}};
    // The object is loaded inactive so that both meshes are in place before the morpher starts.
    stage.Load("[{name: Sail, active: false, MeshRenderer: {}, MeshMorpher: {}}]");
    auto& renderer = stage.Get<engine::MeshRenderer>("Sail");
    auto& morpher = stage.Get<MeshMorpher>("Sail");
    const auto shared = renderer.mesh = engine::Assets().Create<engine::Mesh>(flat);
    morpher.morphMesh = engine::Assets().Create<engine::Mesh>(tall);
    stage.Object("Sail").SetActive(true);

    // Halfway from height 1 to 3 is 2; the 9 below is held to 1, which gives the full height of 3.
    morpher.SetMorph(0.5f);
    EXPECT_EQ(renderer.mesh->Arrays().positions[1], Vec3(0, 2, 0));
    morpher.SetMorph(9);
    EXPECT_EQ(renderer.mesh->Arrays().positions[1], Vec3(0, 3, 0));
    // The mesh asset that the renderer was given keeps its vertices, so others that use it are not
    // morphed along.
    EXPECT_EQ(shared->Arrays(), flat);
}

TEST(LightProbes, GiveBackTheLightsThatWerePutIn) {
    using namespace Qel::Core::LightProbeUtils;
    Probes probes = AllocateProbes(2);
    AddDirectionalLight({1, 0, 0}, engine::kRight, 1, probes, 0);
    AddPointLight({1, 0, 0}, {0, 8, 0}, 8, 26, probes, 1);
    AddAmbientLight({0, 0.5f, 0}, probes, 1);
    AddAmbientLight(engine::kWhite, probes, 2);

    // The results hold one entry per colour and probe: 0 to 2 belong to probe 0 and 3 to 5 to
    // probe 1, so 3 is probe 1's red and 4 its green.
    const ExtractedDirLights lights = ExtractDirectionalLights(probes);
    EXPECT_LT(glm::distance(lights.Directions[0], engine::kRight), 1e-5f);
    EXPECT_LT(glm::distance(lights.Directions[3], engine::kUp), 1e-5f);
    EXPECT_GT(lights.Intensities[0], 1);
    // An intensity of 1 does not come back as 1, so the probes are compared with each other: the
    // point light arrives as strong as the directional one.
    EXPECT_NEAR(lights.Intensities[3], lights.Intensities[0], 1e-3);
    // The ambient green of 0.5 comes back multiplied by pi.
    EXPECT_NEAR(lights.Ambients[4], engine::kPi / 2, 1e-3);
    ResetProbe(probes, 0);
    // An emptied probe has no direction left; its intensity must be exactly 0, and a NaN would
    // fail the comparison.
    EXPECT_EQ(ExtractDirectionalLights(probes).Intensities[0], 0);
}

/// A white card on black in either half of the picture: the left one near and on the layer "Player".
constexpr const char* kCards = R"(
- name: Camera
  Camera: {clear: Color, farClip: 100}
  MotionBlur: {enabled: false, updateFunction: Frame, noBlurMask: Player}
  DepthOfField: {enabled: false, focalPoint: /Near, downsample: x4,
                 blurShader: $shaders/gaussian_blur.glsl, dofShader: $shaders/depth_of_field.glsl}
- name: Near
  layer: Player
  position: [-2, 0, 10]
  MeshRenderer: &card {mesh: {Mesh: {primitive: Quad}}, material: {Material: {emission: 1}}}
- {name: Far, position: [4, 0, 20], scale: 2, MeshRenderer: *card}
)";

/// How many pixels of the middle row are neither black nor white, in the left half and in the right.
std::array<int, 2> SoftPixels() {
    const engine::Bitmap picture = engine::Shared<engine::Renderer>().Screenshot(false);
    std::array<int, 2> counts{};
    for (int x = 0; x < picture.Width(); ++x) {
        const int grey = picture.Pixel(x, picture.Height() / 2).g;
        // Both comparisons are used as numbers: the first picks the half, 0 or 1, and the second
        // adds one for a grey of 11 to 244.
        counts[x >= picture.Width() / 2] += grey > 10 && grey < 245;
    }
    return counts;
}

TEST_F(Scenery, MotionBlurSmearsOnlyWhileTheCameraMovesAndSparesItsMask) {
    stage.Load(kCards);
    stage.Get<MotionBlur>("Camera").SetEnabled(true);
    EXPECT_EQ(SoftPixels(), (std::array{0, 0}));
    // The smear comes from the camera's move since the last frame, so the picture is taken after a
    // single frame, before the camera has come to rest.
    stage.Object("Camera").SetPosition({0.5f, 0, 0});
    stage.Frames();
    const auto [near, far] = SoftPixels();
    EXPECT_LE(near, 2) << "at most the pixel next to each edge";
    EXPECT_GT(far, 5);
}

// What is told of the smear's length decides when the blur is worth its passes, and must not fall short of it.
TEST_F(Scenery, MotionBlursSmearIsNeverLongerThanItSays) {
    stage.Load(kCards);
    MotionBlur& blur = stage.Get<MotionBlur>("Camera");
    blur.SetEnabled(true);
    const Vec2 picture = stage.Get<engine::Camera>("Camera").PixelRect().Size();
    for (const float strength : {2.0f, 12.0f}) {
        SCOPED_TRACE(strength);
        blur.blurStrength = strength;
        // Each strength starts from the same place. Without this the second round would find the
        // camera already at z = 12, and there would be no move to blur.
        stage.Object("Camera").SetPosition({0, 0, 0});
        stage.Frames();
        // So far ahead in one update that every move is held to the longest.
        stage.Object("Camera").SetPosition({0, 0, 12});
        stage.Frames();
        // From z = 12 the near card at z = 10 lies behind the camera, so only the right half is of
        // use.
        const int far = SoftPixels()[1];
        EXPECT_GT(far, 2);
        // The two spare pixels allow for the soft ones that a card's edges can have without any
        // blur.
        EXPECT_LE(far, blur.LongestSmear(picture) + 2);
    }
}

TEST_F(Scenery, DepthOfFieldBlursWhatIsOutOfFocusAndNeedsItsShaders) {
    stage.Load(kCards);
    DepthOfField& effect = stage.Get<DepthOfField>("Camera");
    effect.SetEnabled(true);
    const auto [near, far] = SoftPixels();
    // The near card is the focal point, so the far one has to come out clearly softer.
    EXPECT_GT(far, near + 5);

    effect.SetEnabled(false);
    // The effect asks the camera for a depth texture, and has to give that up when it is switched
    // off.
    EXPECT_EQ(stage.Get<engine::Camera>("Camera").depthTexture, engine::Camera::DepthTexture::None);
    // The shader is taken away while the effect is off, so the next enabling meets the gap; the
    // picture then shows no blur at all.
    effect.dofShader = nullptr;
    effect.SetEnabled(true);
    EXPECT_EQ(SoftPixels(), (std::array{0, 0}));
}

}  // namespace
