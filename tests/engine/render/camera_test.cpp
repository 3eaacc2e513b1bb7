/*
 * Checks a camera's conversions against its own matrices, in perspective and then orthographic, by
 * sending one point to the screen and back.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "support/stage.h"

namespace engine {
namespace {

TEST(Camera, ConversionsAgreeWithTheProjectionAndUndoEachOther) {
    test::Stage stage;
    stage.Load(R"(
      - {name: Eye, tag: MainCamera, position: [1, 2, 3], rotation: [10, 40, 0], Camera: {tilt: 7, viewport: [0.5, 0, 0.5, 1]}})");
    Camera& camera = *Camera::Main();
    // The point is placed in camera space, 12 units ahead, which is why the pixel's depth must be
    // 12 in both projections.
    const Vec3 point = camera.CameraToWorld() * Vec4(1, 2, 12, 1);
    for (const bool orthographic : {false, true}) {
        camera.orthographic = orthographic;
        const Vec4 clip = camera.Projection() * camera.WorldToCamera() * Vec4(point, 1);
        const Vec3 pixel = camera.WorldToScreen(point);
        // The viewport is the right half of the screen: x is 0.5 + 0.5 * (ndc + 1) / 2, or 0.75 +
        // ndc / 4, so the view's centre lands at three quarters of the width.
        EXPECT_NEAR(pixel.x, Screen().width * (0.75f + clip.x / clip.w / 4), 0.01f);
        EXPECT_NEAR(pixel.y, Screen().height * (0.5f + clip.y / clip.w / 2), 0.01f);
        EXPECT_NEAR(pixel.z, 12, 1e-4f);
        EXPECT_LT(glm::distance(camera.ScreenToWorld(pixel), point), 1e-4f);

        const Ray ray = camera.ScreenToRay(pixel);
        EXPECT_LT(glm::distance(ray.At(glm::distance(ray.origin, point)), point), 1e-4f);
        EXPECT_TRUE(camera.Sees({point, Vec3(0.1f)}));
        EXPECT_FALSE(camera.Sees({camera.Owner().PointToWorld({0, 0, -2}), Vec3(0.5f)}));
    }
    camera.SetEnabled(false);
    EXPECT_FALSE(Camera::Main());
}

}  // namespace
}  // namespace engine
