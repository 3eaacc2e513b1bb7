/*
 * Draws what a racing vehicle leaves around itself: skid marks, thrown-up surface, nitro flames
 * and the shadow on the ground. Wheel and chassis objects hand themselves to VehiclePhysics, which
 * then places them in its physics step; in their frame updates they read contacts, slide and speed
 * back from it. A wheel decides on its mark first, because the surface particles follow the same
 * decision. VehicleShadow works from a WheelRay instead and moves its own object.
 */
#include "vehicles/racing/vehicle/vehicle_graphics.h"

#include "core/level/level_root.h"
#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "vehicles/racing/vehicle/simple_vehicle.h"
#include "vehicles/racing/vehicle/vehicle_physics.h"

using engine::kUp;
using engine::Vec3;
using Qel::VFX::Polyline;
using SurfaceType = Qel::Racing::ContactData::SurfaceType;

ENGINE_TYPE(WheelGraphics);
ENGINE_TYPE(ChassisGraphics);
ENGINE_TYPE(VehicleShadow);
ENGINE_ENUM(VehicleUtils::WheelPos, FR_LEFT, FR_RIGHT, RR_LEFT, RR_RIGHT);

namespace {

constexpr float kSlideThatMarks = 0.85f;
constexpr float kMarkPointSpacing = 1;
constexpr float kSpeedThatThrowsGrass = 2;
constexpr float kFlameHeight = 0.1f, kFlameTrail = 5;
constexpr float kShadowHeight = 0.05f;

// Moves the system before aiming it, as the direction to the target depends on where it stands.
// Play and Stop are called only on a change, so a running system is not started again in each
// frame.
void Show(engine::ParticleSystem& particles, Vec3 position, Vec3 target, bool playing) {
    particles.Owner().SetPosition(position);
    particles.Owner().LookAt(target);
    if (playing == particles.IsEmitting()) return;
    playing ? particles.Play() : particles.Stop();
}

// Takes from the heading its part along the normal, so that the object lies flat and still points
// the vehicle's way: on level ground (0, 0.6, 0.8) becomes (0, 0, 0.8).
void LayOnGround(engine::SceneObject& shadow, Vec3 position, Vec3 normal, Vec3 heading) {
    shadow.SetPose(position, engine::LookRotation(heading - normal * glm::dot(heading, normal), normal));
}

}  // namespace

void WheelGraphics::Describe(engine::TypeBuilder<WheelGraphics>& type) {
    using Self = WheelGraphics;
    type.Field("vehiclePhysics", &Self::vehiclePhysics)
        .Field("index", &Self::index)
        .Field("polylineWidth", &Self::polylineWidth)
        .Field("polylinePoints", &Self::polylinePoints)
        .Field("polylineTextureMult", &Self::polylineTextureMult)
        .Field("polylineHeightOffset", &Self::polylineHeightOffset)
        .Field("polylineMaterial", &Self::polylineMaterial)
        .Field("particleSystems", &Self::particleSystems)
        .Field("fireParticleSystems", &Self::fireParticleSystems)
        .Method("ResetParticles", &Self::ResetParticles)
        .Method("IsPlayerAiEnabled", &Self::IsPlayerAiEnabled);
}

void WheelGraphics::OnCreate() {
    if (vehiclePhysics) vehiclePhysics->SetWheelGraphics(index, Owner());
}

void WheelGraphics::OnFirstFrame() {
    const std::string name = Owner().Name() + "_pl";
    polyline.emplace(name, polylinePoints,
                     Polyline::Point{.tangent = engine::kForward, .normal = kUp, .width = polylineWidth, .u1 = 1});
    polyline->minDistBetweenPoints = kMarkPointSpacing;
    // The mark is not a child of the wheel, so that it stays on the road when the wheel rolls on.
    // OnDestroy has to remove it for the same reason.
    polylineGo = engine::CreateObject(name);
    if (const auto level = LevelRoot::Instance()) polylineGo->SetParent(level->Root());
    engine::MeshRenderer& renderer = *polylineGo->AddComponent<engine::MeshRenderer>();
    renderer.mesh = polyline->Mesh();
    renderer.SetMaterial(polylineMaterial);

    for (std::size_t surface = 0; surface < particles.size() && !particleSystems.empty(); ++surface) {
        // With two templates, surface 0 takes the first and the later ones the second. The loop's
        // test for an empty list matters here, since size() - 1 would wrap round and let an index
        // past the end through.
        const Particles source = particleSystems[std::min(surface, particleSystems.size() - 1)];
        if (source) particles[surface] = engine::Clone(*source, Owner());
    }
    if (fireParticleSystems) {
        fireParticle = engine::Clone(*fireParticleSystems, Owner());
        fireParticle->Owner().SetLocalPosition({});
    }
}

void WheelGraphics::OnDestroy() {
    engine::DestroyNow(polylineGo);
}

void WheelGraphics::ResetParticles() {
    for (const Particles& system : particles) {
        if (system) system->Stop();
    }
    if (fireParticle) fireParticle->Stop();
}

void WheelGraphics::OnFrame() {
    if (!polyline || !vehiclePhysics || !vehiclePhysics->Initialized()) return;
    const std::optional<ContactData>& contact = vehiclePhysics->GetWheelContactProperties(index);
    if (!contact) return;
    UpdateMark(*contact);
    UpdateSurfaceParticles(*contact);
    if (fireParticle) UpdateFlame(*contact);
}

void WheelGraphics::UpdateMark(const ContactData& contact) {
    const bool sliding =
        vehiclePhysics->GetTyreSlide(index) >= kSlideThatMarks && contact.surfaceType != SurfaceType::None;
    // Must be read before polylineActive is overwritten, while it still tells whether the last
    // update was sliding. If it was not, the new point begins a separate mark instead of joining
    // the old one.
    const bool goesOn = polylineActive && vehiclePhysics->wheelOnGround(index);
    polylineActive = sliding;
    if (!sliding) return;

    // `v` grows with the length laid so far, so the texture runs on along the mark.
    const Polyline::Point point{.point = Vec3(contact.position + kUp * polylineHeightOffset),
                                .tangent = vehiclePhysics->GetWheelVelocity(index),
                                .normal = contact.normal,
                                .width = polylineWidth,
                                .u1 = 1,
                                .v = polyline->Length() * polylineTextureMult,
                                .isFirst = !goesOn};
    // Between two points, the end of the mark keeps up with the wheel.
    if (!polyline->AddPoint(point) && !polyline->Back().isFirst) polyline->SetBack(point);
    polyline->Flush();
}

// Must follow UpdateMark, which sets the polylineActive read here. Grass flies at speed even
// without a slide, and the systems of the other surfaces are told to stop.
void WheelGraphics::UpdateSurfaceParticles(const ContactData& contact) {
    const bool throwsGrass =
        contact.surfaceType == SurfaceType::Grass && vehiclePhysics->Speed() >= kSpeedThatThrowsGrass;
    // Up by the normal and back by the forward vector: on level ground this aims 45 degrees upward
    // behind the wheel.
    const Vec3 target = contact.position + contact.normal - vehiclePhysics->ForwardVector();
    for (int surface = 0; surface < std::ssize(particles); ++surface) {
        const bool underWheel = surface == static_cast<int>(contact.surfaceType);
        if (particles[surface])
            Show(*particles[surface], contact.position, target, underWheel && (polylineActive || throwsGrass));
    }
}

void WheelGraphics::UpdateFlame(const ContactData& contact) {
    const bool burning = !aiEnabled && vehiclePhysics->wheelOnGround(index) && vehiclePhysics->engineNitroPower > 0;
    // Much flatter than the surface spray: from 0.1 above the contact to 1 above and 5 behind,
    // about 10 degrees on level ground.
    Show(*fireParticle, contact.position + kUp * kFlameHeight,
         contact.position + contact.normal - vehiclePhysics->ForwardVector() * kFlameTrail, burning);
}

void ChassisGraphics::Describe(engine::TypeBuilder<ChassisGraphics>& type) {
    using Self = ChassisGraphics;
    type.Field("heightOffset", &Self::heightOffset)
        .Field("vehiclePhysics", &Self::vehiclePhysics)
        .Field("shadow", &Self::shadow)
        .Field("shadowIsProjector", &Self::shadowIsProjector);
}

void ChassisGraphics::Init() {
    // Both the first frame and VehiclePhysics::ForceUpdateGraphics call this, in either order; the
    // work is done once.
    if (std::exchange(initialized, true)) return;
    if (vehiclePhysics) vehiclePhysics->SetChassisGraphics(Owner(), heightOffset);
    // A painted body seen at a glancing angle keeps its decals crisp rather than melting into one colour.
    constexpr float kBodyTextureMipBias = -1;
    // A bias of -1 reads one mip level finer: level 2 where level 3 would be sampled.
    const auto visual = GetComponent<engine::Visual>();
    if (visual && visual->SharedMaterial() && visual->SharedMaterial()->texture) {
        visual->OwnMaterial().SetFloat(engine::kMipBias, kBodyTextureMipBias);
    }
}

void ChassisGraphics::OnFrame() {
    if (!shadow || !vehiclePhysics || !vehiclePhysics->Initialized()) return;
    // The body's heading serves as the up direction, since world up is parallel to the line of
    // sight and could not fix the turn.
    if (shadowIsProjector) return shadow->LookAt(shadow->Position() - kUp, Owner().Forward());

    constexpr float kShare = 0.25f;
    Vec3 ground, normal;
    for (int wheel = 0; wheel < VehicleUtils::NUM_WHEELS; ++wheel) {
        const auto& contact = vehiclePhysics->GetWheelContactProperties(wheel);
        if (!contact) continue;
        ground += contact->position * kShare;
        normal += contact->normal * kShare;
    }
    const Vec3 body = Owner().Position();
    // Centred under the body in x and z, while the contacts give height and tilt. Contact heights
    // of 1, 1, 2 and 2 on level normals give 1.5, plus 0.05 to lift the shadow off the surface.
    LayOnGround(*shadow, {body.x, ground.y + normal.y * kShadowHeight, body.z}, normal, Owner().Forward());
}

void VehicleShadow::Describe(engine::TypeBuilder<VehicleShadow>& type) {
    using Self = VehicleShadow;
    type.Field("wheelRay", &Self::wheelRay).Field("offset", &Self::offset);
}

void VehicleShadow::OnFrame() {
    if (!wheelRay || !wheelRay->IsReady()) return;
    const int count = static_cast<int>(wheelRay->positions.size());
    Vec3 ground, normal;
    // The shares add up to a mean over however many wheels there are; with none the loop does not
    // run, so nothing is divided by zero.
    for (int wheel = 0; wheel < count; ++wheel) {
        ground += wheelRay->GetGroundPosition(wheel) / static_cast<float>(count);
        normal += wheelRay->GetGroundNormal(wheel) / static_cast<float>(count);
    }
    LayOnGround(Owner(), ground + normal * offset, normal, wheelRay->Owner().Forward());
}
