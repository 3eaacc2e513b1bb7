/*
 * Runs particle systems for known times and compares their counts and bounds with values worked
 * out by hand or by small steps. The scenes set `variety: 0` or test counts alone, so the results
 * are exact enough to predict.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "support/stage.h"

namespace engine {
namespace {

TEST(ParticleSystem, EmitsForItsDurationAndPlaysUntilTheLastParticleDies) {
    test::Stage stage;
    stage.Load(
        "- {name: Puff, ParticleSystem: {delay: 0.1, duration: 0.5, burst: 5, rate: 21, lifetime: 1, variety: 0}}");
    auto& puff = stage.Get<ParticleSystem>("Puff");
    stage.Frames(3);
    EXPECT_EQ(puff.ParticleCount(), 0);
    stage.Seconds(0.8);
    // The burst of 5 and 21 × 0.5 = 10.5, cut to 10, make 15. Emission has ended at 0.6 seconds,
    // and no particle dies before 1.1.
    EXPECT_EQ(puff.ParticleCount(), 15);
    EXPECT_TRUE(puff.IsPlaying());
    EXPECT_FALSE(puff.IsEmitting());
    stage.Seconds(0.8);
    EXPECT_EQ(puff.ParticleCount(), 0);
    EXPECT_FALSE(puff.IsPlaying());
}

TEST(ParticleSystem, PlayPauseStopAndClearReachChildrenUnlessToldNotTo) {
    test::Stage stage;
    stage.Load(R"(
      - name: Fire
        ParticleSystem: {playOnEnable: false}
        children: [{name: Smoke, ParticleSystem: {playOnEnable: false, loop: true, duration: 0.1, burst: 1, lifetime: 9}}])");
    auto& fire = stage.Get<ParticleSystem>("Fire");
    auto& smoke = stage.Get<ParticleSystem>("Smoke");
    fire.Play(Children::Skip);
    EXPECT_FALSE(smoke.IsPlaying());

    fire.Play();
    stage.Seconds(0.24);
    fire.Pause();
    stage.Seconds(1);
    // Bursts came at 0, 0.1 and 0.2 seconds, and none in the pause. Playing on to 0.34 adds the
    // one at 0.3.
    EXPECT_EQ(smoke.ParticleCount(), 3);
    fire.Play();
    stage.Seconds(0.1);
    fire.Stop();
    stage.Seconds(1);
    EXPECT_EQ(smoke.ParticleCount(), 4);
    fire.Clear();
    EXPECT_EQ(smoke.ParticleCount(), 0);
}

TEST(ParticleSystem, FliesAsDragAndGravityWouldCarryIt) {
    test::Stage stage;
    stage.Load(R"(
      - name: Spark
        ParticleSystem: {burst: 1, angle: 0, radius: 0, startSpeed: 10, startSize: 0, drag: 2, gravity: 9, lifetime: 2,
                         variety: 0})");
    auto& spark = stage.Get<ParticleSystem>("Spark");
    spark.Advance(1);
    // One step of a second must land where a thousand small ones do. With a size of 0 the bounds
    // end at the particle itself.
    Vec3 position, velocity(0, 0, 10);
    for (int step = 0; step < 1000; ++step) {
        velocity -= (velocity * 2.0f + kUp * 9.0f) * 0.001f;
        position += velocity * 0.001f;
    }
    EXPECT_NEAR(spark.WorldBounds().Max().z, position.z, 0.02f);
    EXPECT_NEAR(spark.WorldBounds().Min().y, position.y, 0.02f);
}

}  // namespace
}  // namespace engine
