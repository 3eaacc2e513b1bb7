#pragma once

#include <array>
#include <optional>
#include <vector>

#include "engine/scene/component.h"
#include "run/effects/polyline.h"
#include "vehicles/racing/models/road_holding.h"
#include "vehicles/vehicle_utils.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine

class VehiclePhysics;
class WheelRay;

/// A wheel that shows. Its vehicle places it; it leaves skid marks, throws up the surface, and burns under nitro.
class WheelGraphics : public engine::Component {
public:
    using Particles = engine::Ref<engine::ParticleSystem>;

    static void Describe(engine::TypeBuilder<WheelGraphics>& type);

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

    void ResetParticles();
    /// A computer driver's wheels show no flame.
    void IsPlayerAiEnabled(bool enabled) { aiEnabled = enabled; }

    engine::Ref<VehiclePhysics> vehiclePhysics;
    VehicleUtils::WheelPos index = VehicleUtils::FR_LEFT;
    float polylineWidth = 0.5f, polylineTextureMult = 1, polylineHeightOffset = 0.01f;
    int polylinePoints = 25;
    engine::Ref<engine::Material> polylineMaterial;
    std::vector<Particles> particleSystems;  ///< Templates, by surface type. The last serves for the rest.
    Particles fireParticleSystems;           ///< A template.

private:
    using ContactData = Qel::Racing::ContactData;

    void UpdateMark(const ContactData& contact);
    void UpdateSurfaceParticles(const ContactData& contact);
    void UpdateFlame(const ContactData& contact);

    std::optional<Qel::VFX::Polyline> polyline;
    engine::Ref<engine::SceneObject> polylineGo;
    bool polylineActive = false, aiEnabled = false;
    std::array<Particles, static_cast<int>(ContactData::SurfaceType::NumSurfaces)> particles;
    Particles fireParticle;
};

/// The body that shows, which its vehicle places, and the shadow under it.
class ChassisGraphics : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ChassisGraphics>& type);

    void OnFirstFrame() override { Init(); }
    void OnFrame() override;
    void Init();

    float heightOffset = 0;
    engine::Ref<VehiclePhysics> vehiclePhysics;
    engine::Ref<engine::SceneObject> shadow;
    bool shadowIsProjector = false;  ///< It looks straight down from where it is, and does not lie on the ground.

private:
    bool initialized = false;
};

/// Lays its object on the ground under a simple vehicle's wheels.
class VehicleShadow : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleShadow>& type);

    void OnFrame() override;

    engine::Ref<WheelRay> wheelRay;
    float offset = 0.05f;  ///< Above the ground.
};
