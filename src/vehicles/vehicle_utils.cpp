/*
 * Builds a curve from keys, with straight-line slopes set before construction and Auto's smoothing
 * run on the finished curve.
 */
#include "vehicles/vehicle_utils.h"

#include "engine/engine.h"

ENGINE_ENUM(VehicleUtils::CurveSmooth, Free, Linear, Auto);
ENGINE_ENUM(VehicleUtils::Traction, FWD, RWD, AWD);

engine::KeyCurve VehicleUtils::CreateCurve(std::vector<engine::CurveKey> keys, CurveSmooth smooth) {
    if (smooth != CurveSmooth::Free && !keys.empty()) {
        for (std::size_t i = 1; i < keys.size(); ++i) {
            engine::CurveKey &from = keys[i - 1], &to = keys[i];
            from.outTangent = to.inTangent = (to.value - from.value) / (to.time - from.time);
        }
        // No segment leads into the first key, so it reuses its outgoing slope; the last key's
        // outTangent stays as given.
        keys.front().inTangent = keys.front().outTangent;
    }
    engine::KeyCurve curve(std::move(keys));
    if (smooth == CurveSmooth::Auto) {
        for (std::size_t i = 0; i < curve.Keys().size(); ++i) curve.SmoothTangents(i);
    }
    return curve;
}
