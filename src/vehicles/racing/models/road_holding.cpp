/*
 * Computes what a tyre, a suspension and a wing push with, from load, slip, compression and wind.
 * Tyre forces take two stages: the Init methods search the pure-slip formulas for the slip of
 * greatest force and table it by load, then GetForces divides by those tabled peaks, so the tables
 * have to be built first. GetForces also leaves its slips in the tyre for others to read. A
 * suspension works from its last two displacements, so SetDisplacement comes before GetForce in
 * each step. A wing keeps nothing between calls.
 */
#include "vehicles/racing/models/road_holding.h"

#include "vehicles/vehicle_utils.h"

namespace Qel::Racing {

using engine::kRadiansToDegrees;
using engine::Vec3;

namespace {

// Serves both as the least load in kilonewtons, 0.01 N, and as the floor of the combined slip.
constexpr float kTiny = 0.00001f;
constexpr float kHeaviestLoadKN = 30;
constexpr float kSlowestHubSpeed = 0.1f;
constexpr float kSampleSpacingKN = 0.5f;

/// The curve that all three formulas share, with a peak of 1.
float MagicCurve(float x, float shape, float curvature) {
    return std::sin(shape * std::atan(x + curvature * (std::atan(x) - x)));
}

/// Where `force` is greatest among 400 steps from -`reach` to `reach`; 0 when it is never positive.
template <class Force>
float PeakOf(float reach, Force force) {
    constexpr int kSteps = 400;
    float best = 0, bestAt = 0;
    for (int step = 0; step < kSteps; ++step) {
        // Step 0 is -reach, step 200 is 0 and step 399 is 0.995 of reach; for a reach of 2 the
        // steps are 0.01 apart.
        const float at = reach * (2 * static_cast<float>(step) / kSteps - 1);
        if (const float value = force(at); value > best) std::tie(best, bestAt) = std::pair(value, at);
    }
    return bestAt;
}

}  // namespace

float Tyre::PacejkaLongitudinal(float sigma, float loadKN, float frictionCoeff) const {
    const auto& b = params.longitudinal;
    const float grip = b[1] * loadKN + b[2];
    // Dividing by the shape and the grip cancels them in the slope at zero slip, so neither may be
    // 0.
    const float stiffness = (b[3] * loadKN + b[4]) * std::exp(-b[5] * loadKN) / (b[0] * grip);
    const float curvature = (b[6] * loadKN + b[7]) * loadKN + b[8];
    return grip * loadKN * frictionCoeff *
           MagicCurve(stiffness * (100 * sigma + b[9] * loadKN + b[10]), b[0], curvature);
}

float Tyre::PacejkaLateral(float alpha, float loadKN, float gamma, float frictionCoeff) const {
    const auto& a = params.lateral;
    const float peak = (a[1] * loadKN + a[2]) * loadKN;
    // The sine of twice the arctangent peaks at 1 where loadKN equals a[4]; a heavier load softens
    // the tyre again.
    const float stiffness =
        a[3] * std::sin(2 * std::atan(loadKN / a[4])) * (1 - a[5] * std::abs(gamma)) / (a[0] * peak);
    const float shift = a[8] * gamma + a[9] * loadKN + a[10];
    const float offset = ((a[11] * loadKN + a[12]) * gamma + a[13]) * loadKN + a[14];
    return offset + peak * frictionCoeff * MagicCurve(stiffness * (alpha + shift), a[0], a[6] * loadKN + a[7]);
}

float Tyre::PacejkaAlign(float alpha, float loadKN, float gamma, float frictionCoeff) const {
    const auto& c = params.align;
    const float peak = (c[1] * loadKN + c[2]) * loadKN * frictionCoeff;
    const float offset = ((c[14] * loadKN + c[15]) * gamma + c[16]) * loadKN + c[17];
    // Friction is part of the peak here, and the stiffness divides by it, so 0 has to leave early.
    if (peak == 0) return offset;  // On ice, with no grip at all.
    const float stiffness =
        (c[3] * loadKN + c[4]) * loadKN * (1 - c[6] * std::abs(gamma)) * std::exp(-c[5] * loadKN) / (peak * c[0]);
    const float curvature = ((c[7] * loadKN + c[8]) * loadKN + c[9]) * (1 - c[10] * std::abs(gamma));
    return offset + peak * MagicCurve(stiffness * (alpha + c[11] * gamma + c[12] * loadKN + c[13]), c[0], curvature);
}

float Tyre::CalculateSigmaMax(float loadKN) const {
    // Friction scales the curve's height and not the place of its peak, so 1 will do for every
    // surface with grip.
    return PeakOf(2, [&](float sigma) { return PacejkaLongitudinal(sigma, loadKN, 1); });
}

float Tyre::CalculateAlphaMax(float loadKN) const {
    return PeakOf(20, [&](float alpha) { return PacejkaLateral(alpha, loadKN, 0, 1); });
}

engine::KeyCurve Tyre::Tabulate(int samples, float (Tyre::*peakAt)(float) const) const {
    std::vector<engine::CurveKey> keys;
    // Starts at 1 because at no load the lateral stiffness would be 0 / 0.
    for (int i = 1; i <= samples; ++i) {
        const float loadKN = static_cast<float>(i) * kSampleSpacingKN;
        keys.push_back({loadKN, (this->*peakAt)(loadKN)});
    }
    return VehicleUtils::CreateCurve(std::move(keys), VehicleUtils::CurveSmooth::Linear);
}

float Tyre::GetSigmaMax(float load) const {
    return sigmaMaxCurve.Evaluate(load * VehicleUtils::ToKiloNewtons);
}
float Tyre::GetAlphaMax(float load) const {
    return alphaMaxCurve.Evaluate(load * VehicleUtils::ToKiloNewtons);
}

Vec3 Tyre::GetForces(float load, float frictionCoeff, Vec3 hubVelocity, float patchSpeed, float camber) {
    const float loadKN = std::min(load * VehicleUtils::ToKiloNewtons, kHeaviestLoadKN);
    // Leaves before the slips are written, so a wheel in the air keeps those of its last contact.
    if (loadKN < kTiny) return {};
    const float sigmaMax = GetSigmaMax(load), alphaMax = GetAlphaMax(load);
    // Without the floor a standing wheel would divide by 0. The absolute value keeps the sign of
    // the slide when reversing: a hub at -20 and a patch at -22 give -0.1.
    const float speed = std::max(std::abs(hubVelocity.z), kSlowestHubSpeed);
    slide = (patchSpeed - hubVelocity.z) / speed;
    slip = -std::atan2(hubVelocity.x, speed) * kRadiansToDegrees;
    slideRatio = slide / sigmaMax;
    slipRatio = slip / alphaMax;

    // The length of the two ratios as one vector, 1 being the limit of grip. Ratios of 0.6 and 0.8
    // make 1, so each formula is read at its peak and gives 0.6 and 0.8 of it. The floor avoids 0
    // / 0 when rolling freely.
    const float combined = std::max(std::hypot(slideRatio, slipRatio), kTiny), gamma = camber * kRadiansToDegrees;
    return {slipRatio / combined * PacejkaLateral(alphaMax * combined, loadKN, gamma, frictionCoeff),
            PacejkaAlign(slip, loadKN, gamma, frictionCoeff),
            slideRatio / combined * PacejkaLongitudinal(sigmaMax * combined, loadKN, frictionCoeff)};
}

float Tyre::GetMaximumLongitudinalForce(float load) const {
    const float loadKN = load * VehicleUtils::ToKiloNewtons;
    return loadKN * (loadKN * params.longitudinal[1] + params.longitudinal[2]);
}

float Tyre::GetMaximumLateralForce(float load, float camber) const {
    const auto& a = params.lateral;
    const float loadKN = load * VehicleUtils::ToKiloNewtons;
    // The peak plus the offset of PacejkaLateral, multiplied out, for a friction of 1.
    return loadKN * (loadKN * a[1] + a[2] + camber * kRadiansToDegrees * (loadKN * a[11] + a[12]) + a[13]) + a[14];
}

float Tyre::GetMaximumAlignForce(float load, float camber) const {
    const auto& c = params.align;
    const float loadKN = load * VehicleUtils::ToKiloNewtons;
    return loadKN * (loadKN * c[1] + c[2] + camber * kRadiansToDegrees * (loadKN * c[14] + c[15]) + c[16]) + c[17];
}

float Tyre::GetRollResistance(float speed, float factor) const {
    return (rollResistance * engine::Sign(speed) + rollResistanceCoeff * speed * speed) * factor;
}

void Suspension::SetDisplacement(float value) {
    // Each call shifts the old value into prevDisplacement, so a second call in one step would
    // spoil the velocity. With a travel of 0.2, a value of 0.25 gives 0.2 and an overTravel of
    // 0.05.
    prevDisplacement = std::exchange(displacement, engine::Clamp(value, 0.0f, travel));
    overTravel = std::max(value - travel, 0.0f);
}

float Suspension::GetForce(float dt) {
    velocity = (displacement - prevDisplacement) / dt;
    springForce = displacement * springCoeff;
    // Positive velocity is compression, damped by bounce; extension uses rebound and pulls the sum
    // down. dt must not be 0.
    dampForce = (velocity >= 0 ? bounce : rebound) * velocity;
    return maxForce >= 0 ? std::min(springForce + dampForce, maxForce) : springForce + dampForce;
}

Vec3 Wing::GetForce(Vec3 wind) const {
    constexpr float kTailwindShare = 0.2f;
    const Vec3 drag = wind * glm::length(wind) * airDensity / 2.0f * dragCoeff * dragArea;
    // Air from behind counts for a fifth of its speed, hence a twenty-fifth of the lift: 10 counts
    // as 2.
    const float airSpeed = wind.z <= 0 ? -wind.z : kTailwindShare * wind.z;
    const float lift = GetAerodynamicDownforceCoeff() * airSpeed * airSpeed;
    return drag + Vec3(0, lift, (1 - liftEfficiency) * liftCoeff * lift);
}

float Wing::GetAerodynamicDragCoeff() const {
    return airDensity / 2 * (dragCoeff * dragArea + liftCoeff * liftCoeff * liftArea * (1 - liftEfficiency));
}

}  // namespace Qel::Racing
