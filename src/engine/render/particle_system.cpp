/*
 * Emits particles and works out where each is from its age, so nothing is integrated from frame to
 * frame. OnAfterFrame calls Advance, which moves `clock` on, drops the dead and has EmitOver call
 * Spawn for the new. Drawing and WorldBounds then ask MomentOf for each particle's place, size and
 * colour at `clock`. Play, Stop and Pause set the state that Advance reads.
 */
#include "engine/render/particle_system.h"

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/ramp.h"
#include "engine/render/texture.h"

namespace engine {
namespace {

/// After the scripts that move its object.
constexpr int kScriptOrder = 30000;
// Keeps the loop over cycles in EmitOver finite: a duration of 0 would never move `nextCycle` on.
constexpr float kShortestCycleSeconds = 0.01f;
/// An emitter that went further in one frame was put there, and leaves no particles on the way.
constexpr double kLongestEmitterMove = 30;

/// Gives each system a different run of numbers.
struct ParticleSeeds {
    std::uint32_t count = 0;

    // The lowest bit is set so that the result is never 0, which Random takes for unseeded and its
    // shifts can't leave.
    std::uint32_t Next() { return ++count * 0x9E3779B1u | 1; }
};

/// The `shape` and `softness` of `Paint::Disc` that give a look.
FlatVertex VertexFor(ParticleSystem::Look look) {
    using Look = ParticleSystem::Look;
    switch (look) {
        case Look::Glow: return {.softness = 1};
        case Look::Puff: return {.softness = 0.45f};
        case Look::Ring: return {.shape = {0.7f, 0, 0, 0}, .softness = 0.15f};
        default: return {.softness = 0.1f};
    }
}

}  // namespace

/// A particle as it is now, relative to the eye.
struct ParticleSystem::Moment {
    Vec3 position, velocity;
    float size = 0, degrees = 0;
    Color color;
};

ENGINE_TYPE(ParticleSystem);
ENGINE_ENUM(ParticleSystem::Shape, Cone, Sphere, Dome, Ring, Box);
ENGINE_ENUM(ParticleSystem::Look, Glow, Puff, Disc, Ring, Square);

void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& type) {
    using Self = ParticleSystem;
    type.Base<Visual>()
        .ScriptOrder(kScriptOrder)
        .Field("playOnEnable", &Self::playOnEnable)
        .Field("loop", &Self::loop)
        .Field("duration", &Self::duration)
        .Field("delay", &Self::delay)
        .Field("burst", &Self::burst)
        .Field("rate", &Self::rate)
        .Field("maxParticles", &Self::maxParticles)
        .Field("unscaledTime", &Self::unscaledTime)
        .Field("shape", &Self::shape)
        .Field("radius", &Self::radius)
        .Field("angle", &Self::angle)
        .Field("box", &Self::box)
        .Field("lifetime", &Self::lifetime)
        .Field("startSpeed", &Self::startSpeed)
        .Field("startSize", &Self::startSize)
        .Field("startColor", &Self::startColor)
        .Field("palette", &Self::palette)
        .Field("variety", &Self::variety)
        .Field("worldSpace", &Self::worldSpace)
        .Field("inheritVelocity", &Self::inheritVelocity)
        .Field("gravity", &Self::gravity)
        .Field("drag", &Self::drag)
        .Field("spin", &Self::spin)
        .Field("sizes", &Self::sizes)
        .Field("colors", &Self::colors)
        .Field("look", &Self::look)
        .Field("sprite", &Self::sprite)
        .Field("mesh", &Self::mesh)
        .Field("blend", &Self::blend)
        .Field("stretch", &Self::stretch)
        .Field("flat", &Self::flat)
        .Method("Play", [](Self& self) { self.Play(); })
        .Method("Stop", [](Self& self) { self.Stop(); })
        .Method("Pause", [](Self& self) { self.Pause(); })
        .Method("Clear", [](Self& self) { self.Clear(); })
        .Method("Emit", &Self::Emit);
}

void ParticleSystem::OnEnable() {
    Visual::OnEnable();
    // Descendants are skipped because each has its own OnEnable and its own `playOnEnable`.
    if (playOnEnable) Play(Children::Skip);
}

void ParticleSystem::OnDisable() {
    Visual::OnDisable();
    Stop(Children::Skip);
    Clear(Children::Skip);
}

void ParticleSystem::OnAfterFrame() {
    Advance(unscaledTime ? Time().UnscaledDelta() : Time().Delta());
}

template <class Action>
void ParticleSystem::ForFamily(Children children, Action action) {
    if (children == Children::Skip) return action(*this);
    for (const Ref<ParticleSystem>& system : Owner().GetComponentsInChildren<ParticleSystem>(Inactive::Include)) {
        action(*system);
    }
}

void ParticleSystem::Play(Children children) {
    ForFamily(children, [](ParticleSystem& system) {
        // The pause is lifted in any case, but only a system that was under way resumes where it
        // was. One that is Finishing and not paused starts a new cycle, while its old particles
        // live on.
        const bool resumes = std::exchange(system.paused, false) && system.state != State::Stopped;
        if (resumes || system.state == State::Emitting || !system.IsActiveAndEnabled()) return;
        system.state = State::Emitting;
        system.emissionStart = system.nextCycle = system.clock + system.delay;
        system.owed = 0;
        // Forgetting the last place keeps the first frame from spreading particles along the way
        // from where the system last emitted.
        system.lastPosition.reset();
    });
}

void ParticleSystem::Stop(Children children) {
    ForFamily(children, [](ParticleSystem& system) {
        system.state = State::Stopped;
        // A paused system doesn't advance, so its particles would hang in place if the pause
        // stayed.
        system.paused = false;
    });
}

void ParticleSystem::Pause(Children children) {
    ForFamily(children, [](ParticleSystem& system) { system.paused = true; });
}

void ParticleSystem::Clear(Children children) {
    ForFamily(children, [](ParticleSystem& system) { system.particles.clear(); });
}

void ParticleSystem::Emit(int count) {
    // Works even when stopped, since Advance goes on while particles are left. The limit saves
    // idle rounds, as Spawn refuses the surplus anyway.
    for (int i = 0; i < std::min(count, maxParticles); ++i) Spawn(clock, DrawnPosition());
}

void ParticleSystem::Advance(float seconds) {
    if (paused || seconds <= 0 || (state == State::Stopped && particles.empty())) return;
    clock += seconds;
    // The dead go before new ones come, which frees their places under `maxParticles`.
    std::erase_if(particles, [&](const Particle& particle) { return clock >= particle.birth + particle.lifetime; });
    if (state == State::Emitting) {
        const glm::dvec3 to = worldSpace ? DrawnPosition() : glm::dvec3(0);
        // On the first frame after Play, or after a jump of 30 units or more, `from` equals `to`,
        // so the velocity is 0 too.
        const bool travelled = lastPosition && glm::distance(*lastPosition, to) < kLongestEmitterMove;
        const glm::dvec3 from = travelled ? *lastPosition : to;
        lastPosition = to;
        emitterVelocity = Vec3(to - from) / seconds;
        EmitOver(seconds, from, to);
    }
    if (state == State::Finishing && particles.empty()) state = State::Stopped;
}

/// Each particle is born at its own time and place within the frame, or a fast emitter would leave clumps.
void ParticleSystem::EmitOver(float seconds, glm::dvec3 from, glm::dvec3 to) {
    const double frameStart = clock - seconds;
    const auto spawnAt = [&](double time) { Spawn(time, glm::mix(from, to, (time - frameStart) / seconds)); };
    const float cycle = std::max(duration, kShortestCycleSeconds);
    const double end = loop ? kInfinity : emissionStart + cycle;

    // Strictly before `end`, so a system that doesn't loop bursts once: with a start at 2 and a
    // cycle of 1, 2 passes and 3 doesn't. A long frame may hold several cycles.
    for (; nextCycle <= clock && nextCycle < end; nextCycle += cycle) {
        for (int i = 0; i < std::min(burst, maxParticles); ++i) spawnAt(nextCycle);
    }
    const double until = std::min(clock, end);
    // Counts only the time between the end of the delay and `end`. At rate 50, 0.05 s owes 2.5:
    // one is born 0.03 s before `until`, one 0.01 s before, and 0.5 carries over to the next
    // frame.
    owed += rate * static_cast<float>(std::max(0.0, until - std::max(frameStart, emissionStart)));
    while (owed >= 1 && rate > 0) spawnAt(until - --owed / rate);
    if (clock >= end) state = State::Finishing;
}

float ParticleSystem::Random() {
    if (randomState == 0) randomState = Shared<ParticleSeeds>().Next();
    randomState ^= randomState << 13;
    randomState ^= randomState >> 17;
    randomState ^= randomState << 5;
    // 24 bits fit a float exactly, so the result stays below 1, and Spawn's palette index below
    // the palette's size.
    return static_cast<float>(randomState >> 8) / (1 << 24);
}

/// Evenly spread over the directions within `degrees` of +z.
Vec3 ParticleSystem::RandomDirection(float degrees) {
    // Bands of equal height on a sphere have equal area, so an even z spreads evenly: 60 degrees
    // draws z from 0.5 to 1, and 180 from -1 to 1.
    const float z = Lerp(1.0f, std::cos(degrees * kDegreesToRadians), Random());
    const float around = Random() * 2 * kPi;
    return {Vec2(std::cos(around), std::sin(around)) * std::sqrt(1 - z * z), z};
}

Ray ParticleSystem::RandomStart() {
    if (shape == Shape::Box) return {(Vec3{Random(), Random(), Random()} - 0.5f) * box, kForward};
    const Vec3 way = RandomDirection(shape == Shape::Cone ? angle : shape == Shape::Dome ? 90 : 180);
    const Vec3 round = Normalized(Vec3(way.x, way.y, 0));
    switch (shape) {
        // The root spreads starts evenly over the disc: numbers below 0.25 land within half the
        // radius, which has a quarter of the area. `round` and `way` lean to the same side, so
        // paths fan out.
        case Shape::Cone: return {round * radius * std::sqrt(Random()), way};
        case Shape::Ring: return {Vec3(round.x, 0, round.y) * radius, {round.x, 0, round.y}};
        // RandomDirection opens along +z, so y and z change places to make the dome open upwards.
        case Shape::Dome: return {Vec3(way.x, way.z, way.y) * radius * Random(), {way.x, way.z, way.y}};
        default: return {way * radius * Random(), way};
    }
}

void ParticleSystem::Spawn(double birth, glm::dvec3 emitterPosition) {
    if (ParticleCount() >= maxParticles) return;
    // With a variety of 0.35, a lifetime of 0.8 comes out between 0.52 and 0.8.
    const auto varied = [&](float most) { return most * (1 - variety * Random()); };
    const Ray start = RandomStart();
    Particle particle{.origin = start.origin,
                      .velocity = start.direction * varied(startSpeed),
                      .birth = birth,
                      .lifetime = varied(lifetime),
                      .size = varied(startSize),
                      .turn = spin != 0 || mesh ? Random() * 360 : 0,
                      .spin = spin * (Random() * 2 - 1),
                      .color = startColor};
    if (!palette.empty()) particle.color = startColor * palette[static_cast<std::size_t>(Random() * palette.size())];
    if (worldSpace) {
        // World-space particles take on the emitter's rotation and scale once, at birth; others
        // stay in local space and follow the object's matrix when drawn.
        const glm::mat3 toWorld(Owner().WorldMatrix());
        particle.origin = emitterPosition + glm::dvec3(toWorld * start.origin);
        particle.velocity = toWorld * particle.velocity + emitterVelocity * inheritVelocity;
    }
    // In a long frame a particle may have lived and died already. MomentOf counts on an age below
    // the lifetime, which also keeps its division from being by 0.
    if (clock < birth + particle.lifetime) particles.push_back(particle);
}

/// The path under drag and gravity, in closed form.
ParticleSystem::Moment ParticleSystem::MomentOf(const Particle& particle, const glm::dvec3& eye,
                                                const Mat4& toEye) const {
    const float age = static_cast<float>(clock - particle.birth);
    // With little drag the divisions below would lose precision, and with none they would be by 0.
    const bool drags = drag > 0.01f;
    const float kept = drags ? std::exp(-drag * age) : 1;
    // With a drag of 2 at age 0.5, `kept` is 0.37, `coasted` 0.32 and `fallen` 0.09, against 1,
    // 0.5 and 0.125 without drag.
    const float coasted = drags ? (1 - kept) / drag : age;
    const float fallen = drags ? (age - coasted) / drag : age * age / 2;

    // Both branches give places relative to the eye but along the world's axes, so gravity can
    // follow kUp below. Subtracting in doubles keeps precision far from the world's origin.
    const Vec3 origin = worldSpace ? Vec3(particle.origin - eye) : Vec3(toEye * Vec4(particle.origin, 1));
    const Vec3 velocity = worldSpace ? particle.velocity : Vec3(toEye * Vec4(particle.velocity, 0));
    const float life = age / particle.lifetime;
    // The size takes the object's scale from its x axis alone, for world-space particles too.
    return {.position = origin + velocity * coasted - kUp * (gravity * fallen),
            .velocity = velocity * kept - kUp * (gravity * coasted),
            .size = particle.size * SampleRamp(sizes, life, 1.0f) * glm::length(Vec3(toEye[0])),
            .degrees = particle.turn + particle.spin * age,
            .color = particle.color * SampleRamp(colors, life, kWhite)};
}

Bounds ParticleSystem::WorldBounds() const {
    const Mat4& toWorld = Owner().WorldMatrix();
    Bounds bounds{Vec3(toWorld[3]), {}};
    float reach = 0;
    for (const Particle& particle : particles) {
        // With an eye at zero and the object's own matrix, the moment is in world space.
        const Moment now = MomentOf(particle, {}, toWorld);
        bounds.Encapsulate(now.position);
        reach = std::max(reach, now.size + glm::length(now.velocity) * stretch);
    }
    // A whole size covers the corners of a square quad, which lie 0.71 of it from the centre.
    bounds.extents += reach;
    return bounds;
}

void ParticleSystem::DrawLocal(DrawList& list) {
    if (particles.empty()) return;
    if (mesh) {
        DrawDebris(list, LocalToEye(list));
    } else {
        DrawQuads(list, LocalToEye(list));
    }
}

void ParticleSystem::DrawDebris(DrawList& list, const Mat4& toEye) const {
    const Material& debris = SharedMaterial() ? *SharedMaterial() : DefaultMaterial();
    for (const Particle& particle : particles) {
        const Moment now = MomentOf(particle, list.View().origin, toEye);
        // Solid pieces can't fade, so they shrink.
        const float size = debris.IsSolid() ? now.size * now.color.a : now.size;
        // The second angle is fixed for life while the others follow the spin, one at half the
        // pace, so pieces tumble in different ways.
        const Quat tumble = FromEuler({now.degrees, particle.turn * 7, now.degrees / 2});
        list.SetRelativeTransform(Compose(now.position, tumble, Vec3(size)));
        for (int part = 0; part < mesh->PartCount(); ++part) list.AddMesh(*mesh, part, debris, now.color);
    }
}

void ParticleSystem::DrawQuads(DrawList& list, const Mat4& toEye) const {
    const DrawView& view = list.View();
    const Vec3 right = flat ? kRight : view.rotation * kRight;
    const Vec3 up = flat ? kForward : view.rotation * kUp;
    // A perspective matrix draws w from the position, which shows in its last row; an orthographic
    // one has zeros there.
    const bool perspective = glm::length(Vec3(glm::transpose(view.viewProjection)[3])) > 0;
    const Rect uv = sprite ? sprite->UvRect() : Rect{0, 0, 1, 1};
    const float tallness = sprite ? sprite->rect.height / sprite->rect.width : 1;
    const DrawStyle style{.paint = sprite || look == Look::Square ? Paint::Textured : Paint::Disc,
                          .bitmap = sprite ? &sprite->texture->Pixels() : nullptr,
                          .blend = blend,
                          .fog = perspective,
                          .material = SharedMaterial().Get()};

    std::vector<FlatVertex> vertices;
    vertices.reserve(particles.size() * 4);
    FlatVertex vertex = VertexFor(look);
    for (const Particle& particle : particles) {
        const Moment now = MomentOf(particle, view.origin, toEye);
        const float cosine = std::cos(now.degrees * kDegreesToRadians),
                    sine = std::sin(now.degrees * kDegreesToRadians);
        Vec3 across = (right * cosine + up * sine) * (now.size / 2);
        Vec3 along = (up * cosine - right * sine) * (now.size * tallness / 2);
        if (stretch > 0) {
            const Vec3 sight = perspective ? Normalized(now.position) : view.rotation * kForward;
            // With no motion, or motion straight along the sight, there is no side to take, and
            // the quad above stays.
            if (const Vec3 side = Normalized(glm::cross(now.velocity, sight)); side != Vec3(0)) {
                across = side * (now.size / 2);
                // Seen from the side, the full length is size plus speed times `stretch`: 0.2 + 10
                // * 0.05 = 0.7.
                along = glm::cross(sight, side) * (now.size / 2) + now.velocity * (stretch / 2);
            }
        }
        vertex.color = now.color;
        for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)}) {
            vertex.position = now.position + across * (corner.x * 2 - 1) + along * (corner.y * 2 - 1);
            vertex.uv = uv.Min() + uv.Size() * corner;
            vertices.push_back(vertex);
        }
    }
    list.SetRelativeTransform(Mat4(1));
    list.AddQuads(style, vertices);
}

}  // namespace engine
