#pragma once

#include <span>
#include <vector>

#include "core/math/curve.h"
#include "core/math/qel_matrix4x4.h"
#include "engine/animation/key_curve.h"
#include "engine/scene/component.h"

namespace engine {
class Mesh;
}

/// A control point of a `ParallelTransportFrame`.
class PTFPoint : public engine::Component {
public:
    void OnCreate() override;

    engine::Vec3 position;  ///< Both in the world, as of its creation.
    engine::Quat rotation;
};

/// For tools: carries a frame along a spline without twisting it, banks it by a curve, and builds roads and rows of
/// props along the way. A distance along the spline is called a space.
class ParallelTransportFrame : public engine::Component {
public:
    using Evaluation = Qel::Math::Curve::Evaluation;
    using QelMatrix4x4 = Qel::Math::QelMatrix4x4;

    static constexpr float kDefaultMaxError = 0.01f;

    static void Describe(engine::TypeBuilder<ParallelTransportFrame>& type);

    void OnCreate() override;

    const Qel::Math::Curve& Curve() const { return curve; }
    float Space() const { return state.space; }
    /// With the bank.
    QelMatrix4x4 Frame() const;

    /// To the start, upright.
    Evaluation Reset();
    /// Carries it there from the start.
    Evaluation ResetAtSpace(float spaceStep, float space, float maxError = kDefaultMaxError);
    /// Stands it there upright.
    Evaluation ResetAtSpaceFast(float space);
    /// Never backwards.
    Evaluation MoveToSpace(float spaceStep, float space);
    /// Turns it by as much as the tangent turns. Where that is under `rotThreshold` on the flat, it levels out instead,
    /// by the share `smoothMult` for each unit.
    Evaluation Step(float space, float smoothMult = 5, float rotThreshold = 0.001f);
    /// The whole steps that fit, each stretched by at most `maxError`. Gives what is left of `relSpace`.
    float StepForward(float spaceStep, float relSpace, float maxError = kDefaultMaxError);

    void PushState() { statesStack.push_back(state); }
    void PopState();

    /// Replaces `mesh` with the profile `points` drawn along the next `relSpace`. The rings take their texture
    /// coordinates from the two rows of `uvs` in turn, if there are any. The first two rings coincide.
    void Extrude(engine::Mesh& mesh, const QelMatrix4x4& invWorld, std::span<const engine::Vec3> points,
                 std::span<const std::vector<engine::Vec2>> uvs, bool closeFigure, float spaceStep, float relSpace,
                 float maxError);
    /// Replaces `mesh` with copies of `baseMesh`: one at each of `points` in the frame, at each step.
    void DuplicateMerge(engine::Mesh& mesh, const QelMatrix4x4& invWorld, const engine::Mesh& baseMesh,
                        std::span<const engine::Vec3> points, bool orient, bool skipLast, float spaceStep,
                        float relSpace, float maxError);

    std::vector<engine::Ref<PTFPoint>> points;
    Qel::Math::Curve::Interpolation curveIntType = Qel::Math::Curve::Interpolation::CatmullRom;
    bool curveIsClosed = false;
    engine::KeyCurve data;  ///< The bank in quarter turns, over the share of the length.

private:
    struct State {
        float space = 0;
        engine::Vec3 position, tangent;
        engine::Quat rotation;  ///< Without the bank.
    };

    struct Stride {
        int count = 0;
        float length = 0;
    };

    Evaluation StandAt(float space, float evaluatedAt);
    float Ahead(float relSpace) const { return std::min(relSpace, curve.Length() - state.space); }
    Stride PlanStride(float spaceStep, float relSpace, float maxError, int (*round)(float)) const;

    Qel::Math::Curve curve;
    State state;
    std::vector<State> statesStack;
};
