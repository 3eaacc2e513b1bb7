/*
 * Keeps the shared lists of atmospheres and lights in step with what is enabled, each component
 * adding itself at the end when enabled and removing itself when disabled.
 */
#include "engine/render/lighting.h"

#include "engine/engine.h"

namespace engine {

ENGINE_TYPE(Atmosphere);

void Atmosphere::Describe(TypeBuilder<Atmosphere>& type) {
    type.Field("sky", &Weather::sky)
        .Field("horizon", &Weather::horizon)
        .Field("horizonHeight", &Weather::horizonHeight)
        .Field("sun", &Weather::sun)
        .Field("sunElevation", &Weather::sunElevation)
        .Field("sunHeading", &Weather::sunHeading)
        .Field("sunGlow", &Weather::sunGlow)
        .Field("skyAmbient", &Weather::skyAmbient)
        .Field("groundAmbient", &Weather::groundAmbient)
        .Field("fogStart", &Weather::fogStart)
        .Field("fogEnd", &Weather::fogEnd);
}

void Atmosphere::OnEnable() {
    Shared<Lighting>().atmospheres.push_back(this);
}

void Atmosphere::OnDisable() {
    // The others keep their order, so the atmosphere enabled before this one can take over.
    // Enabling this one again puts it last, as the newest.
    std::erase(Shared<Lighting>().atmospheres, this);
}

ENGINE_TYPE(Light);
ENGINE_ENUM(Light::Kind, Lamp, Sun);

void Light::Describe(TypeBuilder<Light>& type) {
    type.Field("kind", &Light::kind)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("range", &Light::range);
}

void Light::OnEnable() {
    Shared<Lighting>().lights.push_back(this);
}

void Light::OnDisable() {
    // Needed so that the list doesn't go on naming a light that is disabled.
    std::erase(Shared<Lighting>().lights, this);
}

}  // namespace engine
