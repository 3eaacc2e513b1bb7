/*
 * Moves a frame along a spline, turning it only as far as the tangent turns, and builds meshes
 * from the poses it passes. OnCreate makes the curve from the points and stands the state at its
 * start. Step advances that state; StepForward, Extrude and DuplicateMerge divide a distance into
 * equal strides with PlanStride and call Step for them. As they share one `state`, a mesh begins
 * where the last movement ended and leaves the frame further on, unless the caller wraps it in
 * PushState and PopState. The bank is added in Frame alone and stays out of the state.
 */
#include "vehicles/track/parallel_transport_frame.h"

#include "engine/engine.h"
#include "engine/render/mesh.h"

using namespace engine;
using Qel::Math::QelMatrix4x4;
using Evaluation = ParallelTransportFrame::Evaluation;

ENGINE_TYPE(PTFPoint);
ENGINE_TYPE(ParallelTransportFrame);
ENGINE_ENUM(Qel::Math::Curve::Interpolation, Linear, CatmullRom);

namespace {

constexpr float kQuarterTurnDegrees = 90;
constexpr float kFlatSlope = 0.001f, kLeastTiltToLevel = 0.01f;

/// Joins two rings of `ringSize` vertices, given by their first.
void AddStrip(std::vector<std::uint32_t>& triangles, std::uint32_t from, std::uint32_t to, std::uint32_t ringSize,
              bool closeFigure) {
    // An open figure of 4 points gives 3 quads; a closed one gives 4, the last wrapping to point
    // 0. The 1 is added on the left because `ringSize` is unsigned, and subtracting from an empty
    // ring would wrap round.
    for (std::uint32_t point = 0; point + (closeFigure ? 0 : 1) < ringSize; ++point) {
        const std::uint32_t next = (point + 1) % ringSize;
        triangles.insert(triangles.end(), {from + point, from + next, to + next, to + next, to + point, from + point});
    }
}

template <class T>
void Append(std::vector<T>& list, const std::vector<T>& more) {
    list.insert(list.end(), more.begin(), more.end());
}

/// All but the positions.
void AppendCopy(Geometry& merged, const Geometry& copy) {
    const auto first = static_cast<std::uint32_t>(merged.positions.size());
    for (const auto& part : copy.parts) {
        for (const std::uint32_t index : part) merged.parts.front().push_back(first + index);
    }
    Append(merged.normals, copy.normals);
    Append(merged.colors, copy.colors);
    Append(merged.uvs, copy.uvs);
    Append(merged.surfaces, copy.surfaces);
}

}  // namespace

void PTFPoint::OnCreate() {
    position = Owner().Position();
    rotation = Owner().Rotation();
}

void ParallelTransportFrame::Describe(TypeBuilder<ParallelTransportFrame>& type) {
    using Self = ParallelTransportFrame;
    type.Field("points", &Self::points)
        .Field("curveIntType", &Self::curveIntType)
        .Field("curveIsClosed", &Self::curveIsClosed)
        .Field("data", &Self::data);
}

void ParallelTransportFrame::OnCreate() {
    if (points.size() < 2) Fail("{} needs at least two points", Path());
    curve = {curveIntType, curveIsClosed};
    // Reads the owner's position, not `point->position`, so it does not matter whether the point's
    // own OnCreate has run.
    for (const Ref<PTFPoint>& point : points) curve.Add(point->Owner().Position());
    if (curveIsClosed) curve.Add(curve[0]);
    Reset();
}

QelMatrix4x4 ParallelTransportFrame::Frame() const {
    // The curve is read at the share of the length covered, so a value of 0.5 halfway banks by 45
    // degrees there. Multiplying on the right turns the frame about its own forward axis.
    const float bank = data.Evaluate(InverseLerp(0, curve.Length(), state.space)) * kQuarterTurnDegrees;
    return Compose(state.position, state.rotation * AngleAxis(bank, kForward), Vec3(1));
}

Evaluation ParallelTransportFrame::StandAt(float space, float evaluatedAt) {
    // `space` is what the state will count from, `evaluatedAt` where the curve is read; they
    // differ only for a closed curve in Reset. LookRotation builds the rotation from the tangent
    // alone, so any roll gathered by earlier steps is dropped.
    const Evaluation place = curve.EvaluateAtSpace(evaluatedAt);
    state = {space, place.f0, place.f1.normalized(), LookRotation(place.f1)};
    return place;
}

Evaluation ParallelTransportFrame::Reset() {
    // A closed curve is read at its far end, but the count still starts at 0, so the whole round
    // lies ahead.
    return StandAt(0, curve.IsClosed() ? curve.Length() : 0);
}

Evaluation ParallelTransportFrame::ResetAtSpaceFast(float space) {
    return StandAt(space, space);
}

Evaluation ParallelTransportFrame::ResetAtSpace(float spaceStep, float space, float maxError) {
    Reset();
    // StepForward takes the whole strides and the outer Step the remainder. For a step of 3 to
    // space 10 with an error of 0.01, that is three strides of 3.01 and then 0.97.
    return Step(StepForward(spaceStep, space, maxError));
}

Evaluation ParallelTransportFrame::MoveToSpace(float spaceStep, float space) {
    // A target behind the frame becomes a distance of 0: no stride is taken, and Step just
    // evaluates the present place.
    return Step(StepForward(spaceStep, std::max(0.0f, space - state.space)));
}

Evaluation ParallelTransportFrame::Step(float space, float smoothMult, float rotThreshold) {
    // Zero, negative and tiny distances leave the state untouched.
    if (space < Qel::Math::QelMath::Epsilon) return curve.EvaluateAtSpace(state.space);
    state.space = Clamp(state.space + space, 0.0f, curve.Length());
    const Evaluation place = curve.EvaluateAtSpace(state.space);
    const Vec3 tangent = place.f1.normalized();

    // Expects unit vectors, so that the cross product's length is the sine of the angle. The early
    // return also keeps parallel vectors from dividing by a sine of 0. The axis is in world space,
    // hence the multiplication on the left.
    const auto turn = [&](Vec3 from, Vec3 to, float share, float threshold) {
        const Vec3 axis = glm::cross(from, to);
        const float sine = glm::length(axis);
        if (sine <= threshold) return false;
        state.rotation =
            glm::normalize(glm::angleAxis(std::atan2(sine, glm::dot(from, to)) * share, axis / sine) * state.rotation);
        return true;
    };
    // Levelling is tried only when the tangent's turn was too small to apply and the road is
    // nearly flat. With a `smoothMult` of 5, a step of 0.1 removes half the tilt and one of 0.2 or
    // more removes all of it.
    if (!turn(state.tangent, tangent, 1, rotThreshold) && std::abs(tangent.y) < kFlatSlope) {
        const Vec3 side = state.rotation * kRight;
        turn(side, Normalized(Vec3(side.x, 0, side.z)), std::min(1.0f, space * smoothMult), kLeastTiltToLevel);
    }
    state.position = place.f0;
    state.tangent = tangent;
    return place;
}

ParallelTransportFrame::Stride ParallelTransportFrame::PlanStride(float spaceStep, float relSpace, float maxError,
                                                                  int (*round)(float)) const {
    // Written as a negation so that NaN fails too.
    if (!(spaceStep > 0)) Fail("{}: a step must be longer than 0", Path());
    const float distance = Ahead(relSpace);
    const int count = round(distance / spaceStep);
    if (count <= 0) return {};
    // For a distance of 10 and a step of 3, rounding down gives 3 strides and a stretch of (10 -
    // 6) / 3 = 1.33, which `maxError` then limits. Callers choose the rounding: down for plain
    // movement, up for meshes.
    const float stretch = (distance - static_cast<float>(count - 1) * spaceStep) / static_cast<float>(count);
    return {count, spaceStep + std::min(stretch, maxError)};
}

float ParallelTransportFrame::StepForward(float spaceStep, float relSpace, float maxError) {
    // Taken before the loop, because each Step changes `state.space`.
    const float target = state.space + Ahead(relSpace);
    const Stride stride = PlanStride(spaceStep, relSpace, maxError, FloorToInt);
    for (int step = 0; step < stride.count; ++step) Step(stride.length);
    return target - state.space;
}

void ParallelTransportFrame::PopState() {
    if (statesStack.empty()) return;
    state = statesStack.back();
    statesStack.pop_back();
}

void ParallelTransportFrame::Extrude(Mesh& mesh, const QelMatrix4x4& invWorld, std::span<const Vec3> profile,
                                     std::span<const std::vector<Vec2>> uvs, bool closeFigure, float spaceStep,
                                     float relSpace, float maxError) {
    if (!uvs.empty() && (uvs.size() < 2 || uvs[0].size() != profile.size() || uvs[1].size() != profile.size())) {
        Fail("{}: an extrusion needs two rows of texture coordinates, each as long as its profile", Path());
    }
    const Stride stride = PlanStride(spaceStep, relSpace, maxError, CeilToInt);
    if (stride.count == 0) return mesh.SetArrays({});

    Geometry road;
    std::vector<std::uint32_t>& triangles = road.parts.emplace_back();
    const auto ringSize = static_cast<std::uint32_t>(profile.size());
    for (int ring = 0; ring <= stride.count; ++ring) {
        // A count of 4 makes five rings from three steps: rings 0 and 1 at the start, ring 4 three
        // strides on.
        if (ring > 1) Step(stride.length);
        const QelMatrix4x4 toMesh = invWorld * Frame();
        for (const Vec3& point : profile) road.positions.push_back(toMesh.MultiplyPoint3x4(point));
        if (!uvs.empty()) Append(road.uvs, uvs[ring % 2]);
        if (ring > 0) AddStrip(triangles, (ring - 1) * ringSize, ring * ringSize, ringSize, closeFigure);
    }
    // On a closed curve this strip bridges the last ring and ring 0, closing what the strides
    // leave open after a whole round.
    if (curve.IsClosed()) AddStrip(triangles, stride.count * ringSize, 0, ringSize, closeFigure);
    road.ComputeNormals();
    mesh.SetArrays(std::move(road));
}

void ParallelTransportFrame::DuplicateMerge(Mesh& mesh, const QelMatrix4x4& invWorld, const Mesh& baseMesh,
                                            std::span<const Vec3> places, bool orient, bool skipLast, float spaceStep,
                                            float relSpace, float maxError) {
    // A distance of 10 with a step of 3 and an error of 0.01 gives four stations, at 0, 3.01, 6.02
    // and 9.03 from the present place; `skipLast` drops the one at 9.03.
    const Stride stride = PlanStride(spaceStep, relSpace, maxError, CeilToInt);
    Geometry merged;
    merged.parts.emplace_back();
    for (int station = 0; station < stride.count - (skipLast ? 1 : 0); ++station) {
        if (station > 0) Step(stride.length);
        const QelMatrix4x4 frame = Frame();
        for (const Vec3& place : places) {
            // Has to come before the positions are added: it offsets the copy's indices by the
            // number of positions merged so far.
            AppendCopy(merged, baseMesh.Arrays());
            for (const Qel::Math::QelVector3 vertex : baseMesh.Arrays().positions) {
                // With `orient` the copy turns with the banked frame; without it only its place
                // follows the frame, and its vertices keep the base mesh's axes.
                merged.positions.push_back(
                    invWorld * (frame.MultiplyPoint3x4(place) + (orient ? frame.MultiplyVector(vertex) : vertex)));
            }
        }
    }
    mesh.SetArrays(std::move(merged));
}
