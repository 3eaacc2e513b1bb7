#pragma once

#include <vector>

#include "core/level/layers.h"
#include "core/math/qel_vector3.h"
#include "engine/scene/component.h"

// Detectors that tell a `MovableLevelObject` when it has crossed them. Each needs a `LevelObject` on its own object,
// and its manager on an ancestor. Only objects that are near the detector after their move are tested.

/// A line across the course. An object that crosses it is sent "OnCheckline" with a `ChecklinesManager::Message`.
class Checkline : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Checkline>& type);

    /// The local direction in which the line runs.
    Qel::Math::QelVector3 parallelAxis() const { return Qel::Math::QelVector3::Cross(upAxis, perpendicularAxis); }
    void OnInit();

    float width = 1;
    int layersMask = Qel::Level::kAnyLayer;
    engine::Vec3 perpendicularAxis = engine::kForward;  ///< Local; it points to the front.
    engine::Vec3 upAxis = engine::kUp;
};

/// Tests the checklines that are active below it when it is created.
class ChecklinesManager : public engine::Component {
public:
    struct Message {
        engine::Ref<Checkline> checkline;
        bool front = false;  ///< The object crossed toward the front.
    };

    void OnCreate() override;
    void OnFrame() override;

private:
    std::vector<engine::Ref<Checkline>> checklines;
};

/// A sphere or an endless cylinder. An object that passes its surface is sent "OnCheckpointEnter" or
/// "OnCheckpointExit" with the checkpoint. The gates that extend a run's time are not made of these.
class Checkpoint : public engine::Component {
public:
    enum class Type { Spherical, Cylindrical };

    static void Describe(engine::TypeBuilder<Checkpoint>& builder);

    /// Whether a point in the checkpoint's own space is inside it; the surface is.
    bool Contains(Qel::Math::QelVector3 localPoint) const;
    void OnInit();

    Type type = Type::Spherical;
    float radius = 0;
    engine::Vec3 upVector = engine::kUp;  ///< The cylinder's local axis.
    int layersMask = Qel::Level::kAnyLayer;
};

/// Tests the checkpoints that are active below it when it is created.
class CheckpointsManager : public engine::Component {
public:
    void OnCreate() override;
    void OnFrame() override;

private:
    std::vector<engine::Ref<Checkpoint>> checkpoints;
};
