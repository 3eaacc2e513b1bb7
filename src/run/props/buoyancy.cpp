/*
 * Floats a body by splitting its collider into one upright column per sample point and pushing up
 * at each point by how much of its column is under water. The columns are measured once, in the
 * first frame and in the body's own axes, so later changes to samplePoints do nothing. Each
 * physics step places them by the body's current pose.
 */
#include "run/props/buoyancy.h"

#include "engine/engine.h"
#include "engine/physics/physics.h"

ENGINE_TYPE(Buoyancy);

namespace {

using engine::kUp;
using engine::Vec3;

constexpr float kLargestHullMetres = 10, kDeepestMetres = 100;

}  // namespace

void Buoyancy::Describe(engine::TypeBuilder<Buoyancy>& type) {
    type.Field("samplePoints", &Buoyancy::samplePoints)
        .Field("waterMassRatio", &Buoyancy::waterMassRatio)
        .Field("bounce", &Buoyancy::bounce)
        .Field("rebound", &Buoyancy::rebound)
        .Field("gravity", &Buoyancy::gravity);
}

void Buoyancy::OnCreate() {
    body = GetComponent<engine::Body>();
    hull = GetComponent<engine::Collider>();
    const auto water = engine::FindObject("Ocean");
    ocean = water ? water->GetComponent<Qel::Racing::OceanBase>() : nullptr;
    if (!ocean) engine::Fail("There is no object named Ocean with an OceanBase to float on");
}

void Buoyancy::OnFirstFrame() {
    if (!ocean) return;
    for (const Vec3& sample : samplePoints) {
        const float below = ExtentFrom(ToWorld(sample), -kUp), above = ExtentFrom(ToWorld(sample), kUp);
        columns.push_back({.sample = sample, .bottom = sample - kUp * above, .height = below + above});
    }
}

Vec3 Buoyancy::ToWorld(Vec3 local) const {
    return body->Position() + body->Rotation() * local;
}

// Casts back at the point from 10 m outside, to meet the outer face of the hull: a hit after 8.5 m
// means that the hull reaches 1.5 m from the point. A miss counts as 0.
float Buoyancy::ExtentFrom(Vec3 point, Vec3 direction) const {
    const auto hit = hull->CastRay({point + direction * kLargestHullMetres, -direction}, kLargestHullMetres);
    return hit ? kLargestHullMetres - hit->distance : 0;
}

float Buoyancy::Submersion(const Column& column) const {
    const Vec3 bottom = ToWorld(column.bottom);
    const float surface = ocean->GetWaterHeightAtLocation(bottom.x, bottom.z);
    const engine::Ray fromDeep{{bottom.x, surface - kDeepestMetres, bottom.z}, kUp};
    // The ray ends at the surface, so a miss means that no hull is under water here.
    if (column.height <= 0 || !hull->CastRay(fromDeep, kDeepestMetres)) return 0;
    return engine::Clamp01((surface - bottom.y) / column.height);
}

void Buoyancy::OnPhysicsStep() {
    isInWater = false;
    for (Column& column : columns) {
        const Vec3 point = ToWorld(column.sample);
        const float velocity = body->PointVelocity(point).y;
        const float acceleration =
            (velocity - std::exchange(column.previousVelocity, velocity)) / engine::Time().Delta();
        const float submersion = Submersion(column);
        isInWater |= submersion > 0;

        const float mass = body->Mass() / static_cast<float>(columns.size());
        // With 1000 kg on 4 columns, each carries 250 kg and lifts 9800 N when fully under, so a
        // quarter of each column holds the weight.
        const float lift = std::max(-acceleration, gravity) * mass * waterMassRatio;
        const float damping = velocity * (velocity < 0 ? bounce : rebound);
        body->AddForceAtPosition(kUp * ((lift - damping) * submersion), point);
    }
}
