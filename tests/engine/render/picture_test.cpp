/*
 * Draws small scenes to a 64-pixel screen and checks single pixels, so it covers the path from
 * scene objects through cameras, materials and effects to the finished picture. The `Picture`
 * fixture sets up a stage, a kit of shared assets and the camera `Eye`; a test then loads its
 * objects beside them and calls `Shoot` or `Middle`, which render anew at each call. `Statistics`
 * is read after a picture has been taken. Rows of a picture count from the bottom, so a greater y
 * is higher up.
 */
#include <gmock/gmock.h>

#include "engine/physics/body.h"
#include "engine/physics/body_2d.h"
#include "engine/render/camera.h"
#include "engine/render/lighting.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "support/stage.h"

namespace engine {

// Has to stay outside the unnamed namespace: the test library finds it by argument-dependent
// lookup, in the namespace of `Color32`.
void PrintTo(const Color32& color, std::ostream* out) {
    *out << fmt::format("({}, {}, {}, {})", color.r, color.g, color.b, color.a);
}

namespace {

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// Both signs of each difference are compared, alpha's too, so the greatest of the eight is the
// largest distance of a channel.
MATCHER_P(IsAbout, wanted, "") {
    const Color difference = arg.ToColor() - Color32(wanted).ToColor();
    return std::ranges::max({difference.r, difference.g, difference.b, difference.a, -difference.r, -difference.g,
                             -difference.b, -difference.a}) < 0.03f;
}

/// Paints the picture red where something is nearer than 7, and swaps red and blue elsewhere.
class DepthEffect : public Component, public CameraEffect {
public:
    // The shader reads the depth texture, so the camera must have `depthTexture` set, as
    // `BoxThroughAnEffect` does.
    void OnCreate() override {
        material.shader = Assets().Create<Shader>("depth effect", R"(
            #pragma fragment
            uniform sampler2D _CameraDepthTexture;
            void main() {
                bool near = EyeDepth(texture(_CameraDepthTexture, vUv).r) < 7.0;
                oColor = near ? vec4(1, 0, 0, 1) : texture(_MainTex, vUv).bgra;
            })");
    }
    void Process(RenderTarget& source, RenderTarget& destination) override {
        Shared<Painter>().Copy(source, destination, &material);
        ++processed;
    }

    // How often `Process` has run, which also tells of runs whose result isn't shown.
    int processed = 0;

private:
    Material material;
};
ENGINE_TYPE(DepthEffect);

// Moves one unit along the world's z and turns 5 degrees about y in each physics step, so the pose
// between steps is known.
class Dolly : public Component {
public:
    void OnPhysicsStep() override {
        Owner().SetPosition(Owner().Position() + kForward);
        Owner().Rotate({0, 5, 0});
    }
};
ENGINE_TYPE(Dolly);

class ClippedOverlay : public Drawable {
public:
    ClippedOverlay() { StartDrawing(); }
    DrawPlacement Placement() const override { return {.overlay = true}; }
    void Draw(DrawList& list) override {
        // The clip comes before the rectangle, which would cover the whole screen, and leaves 16
        // by 8 pixels of it.
        list.SetClip({0, 0, 16, 8});
        list.AddRect({}, {0, 0, 64, 64}, {}, kGreen);
    }
};

/// The screen is 64 pixels square, and `Eye` shows 8 units of the world on it: 8 pixels a unit.
class Picture : public testing::Test {
protected:
    Picture() {
        Screen().width = Screen().height = 64;
        // `bright` gives off its own colour, so tests that use it need no light to predict a
        // pixel.
        stage.Write("assets/kit.yaml", R"(
            cube: {Mesh: {primitive: Cube}}
            quad: {Mesh: {primitive: Quad}}
            ball: {Mesh: {primitive: Sphere}}
            bright: {Material: {emission: 1}})");
        stage.Load("- {name: Eye, Camera: {orthographic: true, orthographicSize: 4, clear: Color}}");
    }

    Camera& Eye() { return stage.Get<Camera>("Eye"); }
    Bitmap Shoot() { return Shared<Renderer>().Screenshot(false); }
    Color32 Middle() { return Shoot().Pixel(32, 32); }
    /// A box before a red background, seen in perspective through a camera with a depth picture and `DepthEffect`.
    Ref<DepthEffect> BoxThroughAnEffect() {
        // The box's front is at 4.5, nearer than the effect's 7, and turns red. The red background
        // is beyond and turns blue, so a corner that is still red means the effect wasn't shown.
        stage.Load("- {name: Box, position: [0, 0, 5], MeshRenderer: {mesh: $kit/cube}}");
        Eye().orthographic = false;
        Eye().background = kRed.ToColor();
        Eye().depthTexture = Camera::DepthTexture::Depth;
        return Eye().Owner().AddComponent<DepthEffect>();
    }
    const DrawStatistics& Statistics() { return Shared<Renderer>().Statistics(); }

    test::Stage stage;
};

// The ball's radius is 3 units, or 24 pixels, so columns 14 and 50 lie near its edges, away from
// the sun and towards it. At a distance of 10 it is short of the fog's start at 20, and at 70 it
// is past the end, where the horizon's blue replaces its colour.
TEST_F(Picture, LightsTheSideThatFacesTheSunAndFogsTheDistance) {
    stage.Load(R"(
      - {name: Air, Atmosphere: {sunHeading: 90, sunElevation: 0, horizon: "#0000ff", fogStart: 20, fogEnd: 60}}
      - {name: Ball, position: [0, 0, 10], scale: 6, MeshRenderer: {mesh: $kit/ball, color: "#ff0000"}})");
    const Bitmap near = Shoot();
    EXPECT_GT(near.Pixel(50, 32).r, near.Pixel(14, 32).r + 60);
    EXPECT_EQ(near.Pixel(14, 32).b, 0);

    stage.Load("- {name: Lamp, position: [-5, 0, 6], Light: {range: 12}}");
    EXPECT_GT(Shoot().Pixel(14, 32).r, near.Pixel(14, 32).r + 60);

    stage.Object("Ball").SetPosition({0, 0, 70});
    EXPECT_THAT(Middle(), IsAbout(kBlue));
}

TEST_F(Picture, SkyRunsFromTheHorizonsColourToItsOwn) {
    stage.Load(R"(- {name: Air, Atmosphere: {sky: "#0000ff", horizon: "#ff0000", horizonHeight: 0.4}})");
    Eye().clear = Camera::Clear::Sky;
    const Bitmap picture = Shoot();
    // Row 20 is below the middle and keeps the horizon's colour; row 63, the top, is past the
    // blend.
    EXPECT_THAT(picture.Pixel(32, 20), IsAbout(kRed));
    EXPECT_THAT(picture.Pixel(32, 63), IsAbout(kBlue));
}

TEST_F(Picture, BackFacesAreHiddenAndMirroringDoesNotTurnAMeshInsideOut) {
    stage.Load("- {name: Card, position: [0, 0, 5], MeshRenderer: {mesh: $kit/quad, material: $kit/bright}}");
    EXPECT_THAT(Middle(), IsAbout(kWhite));
    // A negative scale reverses the winding on the screen, so the renderer has to swap which side
    // it hides. The half turn below then shows the real back, which is hidden in spite of the
    // mirroring.
    stage.Object("Card").SetLocalScale({-1, 1, 1});
    EXPECT_THAT(Middle(), IsAbout(kWhite));
    stage.Object("Card").SetEuler({0, 180, 0});
    EXPECT_THAT(Middle(), IsAbout(kBlack));
}

TEST_F(Picture, CopiesOfAMeshShareACallAndThoseOutOfViewCostNone) {
    stage.Load("- {name: Box, position: [0, 0, -5], MeshRenderer: {mesh: $kit/cube}, BlobShadow: {}}");
    for (int i = 0; i < 50; ++i) {
        Clone(stage.Object("Box"), {0, 0, 5 + i}, {})->GetComponent<MeshRenderer>()->color = {i / 50.0f, 0, 0};
    }
    Shoot();
    // One call for the 50 cubes, whose differing colours don't split it, and one for their blob
    // shadows. The original stands behind the camera, so its cube and its shadow are the two
    // culled.
    EXPECT_EQ(Statistics().drawCalls, 2);
    EXPECT_EQ(Statistics().culled, 2);
}

TEST_F(Picture, OwnMaterialsAndMeshesChangeOneRendererAlone) {
    stage.Load(R"(
      - {name: A, position: [-2, 0, 5], MeshRenderer: {mesh: $kit/quad, material: $kit/bright}}
      - {name: B, position: [2, 0, 5], MeshRenderer: {mesh: $kit/quad, material: $kit/bright}})");
    auto& a = stage.Get<MeshRenderer>("A");
    auto& owned = a.OwnMaterial();
    owned.SetColor("_Color", kRed.ToColor());
    EXPECT_EQ(&a.OwnMaterial(), &owned) << "a second call copies the material again";
    // A copy, so the edits below reach the mesh when `SetArrays` is called and not before.
    Geometry arrays = a.OwnMesh().Arrays();
    EXPECT_THAT(Shoot().Pixel(16, 32), IsAbout(kRed));

    for (Vec3& position : arrays.positions) position.y += 2;
    a.OwnMesh().SetArrays(arrays);
    const Bitmap picture = Shoot();
    EXPECT_THAT(picture.Pixel(16, 32), IsAbout(kBlack));
    EXPECT_THAT(picture.Pixel(16, 48), IsAbout(kRed));
    // B uses the same kit assets and stays white in place, so neither the material's change nor
    // the mesh's reached it.
    EXPECT_THAT(picture.Pixel(48, 32), IsAbout(kWhite));

    // The quad has no vertex 99, and `SetArrays` must refuse such an index.
    arrays.parts[0][0] = 99;
    EXPECT_THROW(a.OwnMesh().SetArrays(arrays), Error);
}

TEST_F(Picture, SpritesKeepTheirBordersAndFollowTheSortingOrder) {
    Bitmap panel(3, 3);
    panel.Fill(kRed);
    panel.SetPixel(1, 1, kGreen);
    panel.SetPixel(0, 2, kBlue);
    stage.Write("sprites/panel.png", panel.EncodePng());
    stage.Write("sprites/panel.yaml", "{smooth: false, mipmaps: false, pixelsPerUnit: 1, border: 1}");
    stage.Load(R"(
      - {name: Panel, position: [0, 0, 5], SpriteRenderer: {sprite: $sprites/panel.png, size: 8}}
      - {name: Behind, position: [0, 0, 9], SpriteRenderer: {sprite: $sprites/panel.png, color: "#000000"}})");
    const Bitmap picture = Shoot();
    // The one-pixel border is one unit, 8 screen pixels, at any size. Column 4 is in it and column
    // 10 is already the stretched middle; stretched evenly, the border would be 64 / 3 = 21 pixels
    // wide and column 10 red.
    EXPECT_THAT(picture.Pixel(4, 60), IsAbout(kBlue));
    EXPECT_THAT(picture.Pixel(4, 32), IsAbout(kRed));
    EXPECT_THAT(picture.Pixel(10, 32), IsAbout(kGreen));
    EXPECT_THAT(picture.Pixel(32, 32), IsAbout(kGreen));
    EXPECT_EQ(Statistics().drawCalls, 1);

    // `Behind` is farther away, and the sorting order must outweigh that.
    stage.Get<Visual>("Behind").sortingOrder = 1;
    EXPECT_THAT(Middle(), IsAbout(kBlack));
}

TEST_F(Picture, AFilesTextureHoldsItsPixelsOnlyWhileAskedForUnlessChanged) {
    Bitmap dots(2, 2);
    dots.Fill(kRed);
    dots.SetPixel(1, 1, kGreen);
    stage.Write("sprites/dots.png", dots.EncodePng());
    stage.Write("sprites/dots.yaml", "{smooth: false, mipmaps: false, pixelsPerUnit: 1}");
    stage.Load("- {name: Dots, position: [0, 0, 5], SpriteRenderer: {sprite: $sprites/dots.png, size: 8}}");
    Texture& texture = stage.Asset<Texture>("sprites/dots.png");
    EXPECT_FALSE(texture.Pixels().HoldsPixels());
    EXPECT_THAT(Shoot().Pixel(48, 48), IsAbout(kGreen));
    EXPECT_FALSE(texture.Pixels().HoldsPixels()) << "the device holds them";
    EXPECT_EQ(texture.Pixels().Pixel(1, 1), kGreen);

    // From here the pixels differ from the file's, so they have to be kept in memory: reading the
    // file again would bring back green.
    texture.Pixels().SetPixel(1, 1, kBlue);
    EXPECT_THAT(Shoot().Pixel(48, 48), IsAbout(kBlue));
    EXPECT_TRUE(texture.Pixels().HoldsPixels()) << "a changed texture can't be read again";
    EXPECT_EQ(texture.Pixels().Pixel(1, 1), kBlue);
}

TEST_F(Picture, LaterCamerasDrawTheirLayersOverEarlierOnesAndTheOverlayOverAll) {
    stage.Load(R"(
      - {name: Top, Camera: {orthographic: true, depth: 1, clear: Depth}}
      - {name: Near, position: [0, 0, 2], scale: 8, MeshRenderer: {mesh: $kit/quad, material: $kit/bright}}
      - {name: Far, position: [0, 0, 9], MeshRenderer: {mesh: $kit/quad, material: $kit/bright, color: "#ff0000"}})");
    stage.Object("Far").SetLayer(5);
    // `Top` draws after `Eye` by its depth of 1 and sees layer 5 alone. It clears depth and not
    // colour, so `Far` shows in front of the nearer white quad, which stays around it.
    stage.Get<Camera>("Top").cullingMask = LayerMask::Of(5);
    const ClippedOverlay overlay;
    const Bitmap picture = Shoot();
    EXPECT_THAT(picture.Pixel(32, 32), IsAbout(kRed));
    EXPECT_THAT(picture.Pixel(15, 7), IsAbout(kGreen));
    EXPECT_THAT(picture.Pixel(15, 8), IsAbout(kWhite));
}

TEST_F(Picture, IsTheSameFarDownTheRoadAndBetweenPhysicsSteps) {
    stage.Load(R"(
      - name: Car
        children: [{name: Wheel, position: [0, 0, 1.013], rotation: [20, 30, 0], MeshRenderer: {mesh: $kit/cube}}])");
    Eye().orthographicSize = 1;
    // At 500000 a float's steps are 1/32, so a wheel placed there in world coordinates would lose
    // the 0.013 of its offset. The picture stays the same if the wheel's place relative to the
    // camera is worked out before such rounding. At 32 pixels a unit, one such step is a whole
    // pixel.
    const auto shootAt = [&](float z) {
        stage.Object("Car").SetPosition({0, 0, z});
        stage.Object("Eye").SetPose({-5, 0, z + 1}, FromEuler({0, 90, 0}));
        return Shoot().EncodePng();
    };
    const std::string atTheStart = shootAt(0);
    EXPECT_TRUE(shootAt(500000) == atTheStart);

    // The offset moves the car in the picture alone, so the picture changes until the camera
    // follows with the same offset.
    stage.Object("Car").SetDrawOffset({0, 0, -0.5f});
    EXPECT_FALSE(shootAt(0) == atTheStart);
    Eye().smoothWith = stage.Object("Car");
    EXPECT_TRUE(shootAt(0) == atTheStart);
}

TEST_F(Picture, ACameraMovedInPhysicsStepsIsDrawnMovingEvenly) {
    Eye().smoothSteps = true;
    Eye().Owner().AddComponent<Dolly>();
    stage.Frames(3);
    // Takes a picture before reading the offset, which drawing brings up to date. `drawnYaw` takes
    // none of its own, so it is called after this.
    const auto drawnZ = [&] {
        Shoot();
        return Eye().Owner().Position().z + Eye().Owner().DrawOffset().z;
    };
    const auto drawnYaw = [&] { return ToEuler(Eye().Owner().DrawTurn() * Eye().ViewRotation()).y; };
    for (int frame = 0; frame < 5; ++frame) {
        const float before = drawnZ(), yawBefore = drawnYaw();
        // A frame lasts 0.4 of a step, so steps fall in some frames and not in others. Drawn
        // evenly, each frame shows 0.4 × 1 unit and 0.4 × 5 = 2 degrees.
        stage.Frames(1, test::Stage::kFrameSeconds * 0.4);
        EXPECT_NEAR(drawnZ() - before, 0.4f, 1e-3f);
        EXPECT_NEAR(drawnYaw() - yawBefore, 2, 0.01f);
    }
}

TEST_F(Picture, ASpinningBodyOfEitherKindIsDrawnBetweenItsSteps) {
    Time().SetPhysicsStep(0.1f);
    stage.Load(R"(
      - {name: Solid, position: [0, 0, 5], Body: {useGravity: false, angularDrag: 0}}
      - {name: Flat, position: [0, 0, 5], Body2D: {gravityScale: 0, angularDrag: 0}})");
    // `Body` takes a vector in radians and `Body2D` a number in degrees; both turn 250 degrees a
    // second, or 25 a step.
    stage.Get<Body>("Solid").SetAngularVelocity(kForward * 250.0f * kDegreesToRadians);
    stage.Get<Body2D>("Flat").SetAngularVelocity(250);
    stage.Load(
        "- {name: Blade, position: [2, 0, 0], scale: [4, 0.3, 1], MeshRenderer: {mesh: $kit/quad, material: "
        "$kit/bright}}");
    stage.Frames(5);
    for (int frame = 0; frame < 8; ++frame, stage.Frames()) {
        // A frame shows 5 degrees, a fifth of a step. Drawn at its steps alone, the blade would
        // stand for five frames and then jump by 25 degrees.
        const float radians = 5.0f * frame * kDegreesToRadians;
        for (const char* hub : {"Solid", "Flat"}) {
            stage.Object("Blade").SetParent(stage.Object(hub), Keep::LocalPose);
            const Bitmap shot = Shoot();
            // The blade runs 32 pixels out from the hub and is 2.4 thick, so at 30 pixels an error
            // of about 2.3 degrees already misses it.
            for (const float pixels : {14.0f, 30.0f})
                EXPECT_GT(shot.Pixel(32 + pixels * std::cos(radians), 32 + pixels * std::sin(radians)).r, 200)
                    << hub << frame;
        }
    }
}

TEST_F(Picture, LightmapsSunsAndBlendsTintWhatIsBehindThem) {
    stage.Write("assets/films.yaml", R"(
        multiply: {Material: {emission: 1, blend: Multiply}}
        sum: {Material: {emission: 1, blend: Sum}})");
    stage.Load(R"(
      - {name: Air, Atmosphere: {skyAmbient: "#000000", groundAmbient: "#000000"}}
      - {name: Sun, Light: {kind: Sun, color: "#ffff00"}}
      - {name: Wall, position: [0, 0, 9], scale: 8, MeshRenderer: {mesh: $kit/quad}}
      - {name: Film, position: [0, 0, 5], active: false, MeshRenderer: {mesh: $kit/quad, color: "#00ffff"}})");
    EXPECT_THAT(Middle(), IsAbout(Color32{255, 255, 0, 255}));

    stage.Object("Film").SetActive(true);
    // The wall is yellow in the sun. Multiplied by the film's cyan it leaves green, and added to
    // it gives white, as sums stop at full brightness.
    for (const auto& [film, seen] : {std::pair("films/multiply", kGreen), {"films/sum", Color32(kWhite)}}) {
        stage.Get<MeshRenderer>("Film").SetMaterial(stage.Asset<Material>(film));
        EXPECT_THAT(Middle(), IsAbout(seen)) << film;
    }

    stage.Object("Film").SetActive(false);
    Bitmap baked(1, 1);
    baked.Fill(kRed);
    // Red rather than yellow below shows that the baked light takes the sun's place and isn't
    // added to it.
    Shared<Lightmaps>().textures = {Assets().Create<Texture>(baked)};
    stage.Get<MeshRenderer>("Wall").lightmapIndex = 0;
    EXPECT_THAT(Middle(), IsAbout(kRed));
}

TEST_F(Picture, ParticlesMayBeSpritesAndATrailMayLieFlat) {
    Bitmap blue(4, 4);
    blue.Fill(kBlue);
    stage.Write("sprites/blue.png", blue.EncodePng());
    stage.Load(R"(
      - {name: Spark, position: [0, 2, 5], ParticleSystem: {burst: 1, startSpeed: 0, startSize: 2, sprite: $sprites/blue.png}}
      - {name: Skid, position: [0, -4, 5], TrailRenderer: {widths: [2], colors: ["#00ff00"], flat: true}})");
    stage.Frames();
    stage.Object("Skid").SetPosition({0, 0, 5});
    stage.Frames();
    const Bitmap shot = Shoot();
    EXPECT_THAT(shot.Pixel(35, 51), IsAbout(kBlue));
    // The trail is 2 units wide about column 32, so it reaches 8 pixels to either side: column 38
    // is in it and 43 is out.
    EXPECT_THAT(shot.Pixel(38, 16), IsAbout(kGreen));
    EXPECT_EQ(shot.Pixel(43, 16).g, 0);
}

TEST_F(Picture, ParticlesAndTrailsShowWhereTheyWereLeft) {
    stage.Load(R"(
      - name: Comet
        position: [-2, 0, 5]
        ParticleSystem: {burst: 1, startSpeed: 0, startSize: 3, look: Disc, startColor: "#ff0000", worldSpace: true}
        TrailRenderer: {widths: [0.5], colors: ["#00ff00"]})");
    stage.Frames();
    stage.Object("Comet").SetPosition({3, 0, 5});
    stage.Frames();
    const Bitmap picture = Shoot();
    // The disc stays about (16, 32), where it was emitted, with a radius of 12 pixels. Row 36 is
    // above the trail, which reaches 2 pixels from row 32.
    EXPECT_THAT(picture.Pixel(14, 36), IsAbout(kRed));
    EXPECT_THAT(picture.Pixel(40, 32), IsAbout(kGreen));

    stage.Seconds(1);
    EXPECT_THAT(Shoot().Pixel(14, 36), IsAbout(kBlack));
    EXPECT_THAT(Shoot().Pixel(40, 32), IsAbout(kBlack));
}

TEST_F(Picture, CameraEffectsGetThePictureAndItsDepth) {
    const Ref<DepthEffect> effect = BoxThroughAnEffect();
    EXPECT_THAT(Middle(), IsAbout(kRed));
    EXPECT_THAT(Shoot().Pixel(2, 2), IsAbout(kBlue));
    effect->SetEnabled(false);
    EXPECT_THAT(Shoot().Pixel(2, 2), IsAbout(kRed));

    // The picture goes back to the camera's own part of the screen alone, antialiased or not.
    effect->SetEnabled(true);
    Eye().viewport = {0.5f, 0, 0.5f, 1};
    // The viewport is the right half, from column 32 on, so column 2 must stay untouched and
    // column 34 show the effect.
    for (const Bitmap& picture : {Shoot(), Shared<Renderer>().Screenshot(true)}) {
        EXPECT_THAT(picture.Pixel(2, 2), IsAbout(kBlack));
        EXPECT_THAT(picture.Pixel(34, 2), IsAbout(kBlue));
        EXPECT_THAT(picture.Pixel(62, 61), IsAbout(kBlue));
    }
}

// So that an effect switched on later costs no more than its own passes, whatever the device has to prepare for them.
TEST_F(Picture, ACamerasSecondPictureRunsItsDisabledEffectsOnceAndShowsNoneOfThem) {
    // The corner is red without the effect and blue with it. `processed` tells the hidden run in
    // the second picture from the later ones, where a disabled effect must cost nothing.
    const Ref<DepthEffect> effect = BoxThroughAnEffect();
    effect->SetEnabled(false);
    EXPECT_THAT(Shoot().Pixel(2, 2), IsAbout(kRed));
    EXPECT_EQ(effect->processed, 0) << "the first picture comes as soon as it can";
    EXPECT_THAT(Shoot().Pixel(2, 2), IsAbout(kRed));
    EXPECT_EQ(effect->processed, 1);
    EXPECT_FALSE(effect->IsEnabled());
    const int firstCalls = Statistics().drawCalls;
    EXPECT_THAT(Shoot().Pixel(2, 2), IsAbout(kRed));
    EXPECT_EQ(effect->processed, 1) << "once for each camera";
    EXPECT_EQ(Statistics().drawCalls, firstCalls) << "the calls counted are those of the picture shown";
    effect->SetEnabled(true);
    EXPECT_THAT(Shoot().Pixel(2, 2), IsAbout(kBlue));
    EXPECT_EQ(effect->processed, 2);
}

TEST_F(Picture, TargetsTakeReplacementShadersAndMaskedPasses) {
    stage.Load("- {name: Box, position: [0, 0, 5], scale: 4, MeshRenderer: {mesh: $kit/cube}}");
    RenderTarget target(8, 8, true);
    const Shader green("green", "#pragma fragment\nvoid main() { oColor = vec4(0, 1, 0, 1); }");
    Eye().target = target;
    Shared<Renderer>().Render(Eye(), &green);

    // Pass 1 gives 0.5 in all channels, but its mask lets alpha alone through. Pass 0 would give
    // zeros.
    Material alphaOnly(Assets().Create<Shader>("alpha", R"(
        #pragma pass
        #pragma pass mask=a
        #pragma fragment
        uniform float _Amount;
        void main() { oColor = vec4(_Amount * float(PASS)); })"));
    alphaOnly.SetFloat("_Amount", 0.5f);
    Painter& painter = Shared<Painter>();
    // Must come before a target is made active, as clearing without one is the error tested.
    EXPECT_THROW(painter.Clear(kBlack), Error);
    painter.SetActiveTarget(target);
    // The painter's rows count from the top, so this rectangle covers the picture's rows 4 to 7.
    // Row 3 keeps its opaque green, and row 4 has the same green with half the alpha.
    painter.DrawTexture({0, 0, 8, 4}, Texture(Bitmap(1, 1)), {0, 0, 1, 1}, &alphaOnly, 1);
    const Bitmap picture = painter.ReadPixels();
    EXPECT_THAT(picture.Pixel(4, 3), IsAbout(kGreen));
    EXPECT_THAT(picture.Pixel(4, 4), IsAbout(Color32(0, 255, 0, 128)));
    EXPECT_THAT(picture.Pixel(0, 0), IsAbout(kBlack));
}

TEST_F(Picture, AShaderThatDoesNotCompileIsReportedOnceAndTheRestIsDrawn) {
    stage.Write("shaders/broken.glsl", "#pragma fragment\nvoid main() { oColor = nothing; }");
    stage.Load(R"(
      - {name: A, position: [0, 0, 2], MeshRenderer: {mesh: $kit/cube, material: {Material: {shader: $shaders/broken.glsl}}}}
      - {name: B, position: [0, 0, 5], MeshRenderer: {mesh: $kit/cube, material: {Material: {shader: $shaders/glow.glsl}}}})");
    // With the call to `Middle`, the broken shader meets two pictures, so a report for each would
    // count two. A stands before B and would hide it if drawn.
    Shoot();
    EXPECT_GT(Middle().r, 10);
    EXPECT_EQ(stage.log.Count("broken.glsl"), 1);
    EXPECT_TRUE(stage.log.TakeError("nothing"));
}

}  // namespace
}  // namespace engine
