/*
 * Gives each racing test its own copy of the circuit and car content, so files that a test writes
 * do not touch the source.
 */
#pragma once

#include <gmock/gmock.h>

#include <filesystem>

#include "support/stage.h"
#include "support/test_paths.h"

namespace test {

/// With the circuit and the cars of tests/play/racing.
class RacingStage : public testing::Test {
protected:
    RacingStage() {
        std::filesystem::copy(SourceDir() / "tests/play/racing", stage.content.Path(),
                              std::filesystem::copy_options::recursive);
    }

    // Compares by distance, and a failure reports the actual point.
    static testing::AssertionResult IsAt(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 0.01f) {
        if (glm::distance(actual, expected) < tolerance) return testing::AssertionSuccess();
        return testing::AssertionFailure() << actual.x << ", " << actual.y << ", " << actual.z;
    }

    Stage stage;
};

}  // namespace test
