#pragma once

#include "engine/render/draw_list.h"
#include "engine/render/visual.h"

namespace engine {

class Mesh;
class Sprite;

/// Whether a call reaches the particle systems of descendants too.
enum class Children { Include, Skip };

/// Throws particles along its object's +z. It runs the same with no window, and has its own random numbers, so that it
/// never changes the course of a game. Disabling stops and clears it.
class ParticleSystem : public Visual {
public:
    enum class Shape {
        Cone,    ///< From a disc of `radius`, within `angle` of +z.
        Sphere,  ///< From a ball of `radius`, outwards.
        Dome,    ///< The upper half of that.
        Ring,    ///< From a circle of `radius` in the xz plane, outwards.
        Box,     ///< From within `box`, along +z.
    };
    enum class Look { Glow, Puff, Disc, Ring, Square };

    static void Describe(TypeBuilder<ParticleSystem>& type);
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;
    Bounds LocalBounds() const override { return {}; }
    Bounds WorldBounds() const override;

    /// Starts a cycle, unless one is under way. After `Pause` it goes on.
    void Play(Children children = Children::Include);
    /// Stops emitting; the particles live out their time.
    void Stop(Children children = Children::Include);
    void Pause(Children children = Children::Include);
    /// Removes the particles, and doesn't stop.
    void Clear(Children children = Children::Include);
    void Emit(int count);
    /// Runs it on by that long, as frames would.
    void Advance(float seconds);

    /// From `Play` until `Stop`, `Pause`, or the death of the last particle of a system that doesn't loop.
    bool IsPlaying() const { return state != State::Stopped && !paused; }
    bool IsEmitting() const { return state == State::Emitting && !paused; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }

    // When

    bool playOnEnable = true;
    bool loop = false;
    float duration = 1;  ///< Seconds in a cycle.
    float delay = 0;     ///< Seconds before the first.
    int burst = 0;       ///< Particles as each cycle starts.
    float rate = 0;      ///< Particles a second.
    int maxParticles = 300;
    bool unscaledTime = false;

    // How each starts. A change touches only those still to come.

    Shape shape = Shape::Cone;
    float radius = 0.1f;
    float angle = 20;  ///< Degrees.
    Vec3 box{1};
    float lifetime = 0.8f;  ///< Seconds.
    float startSpeed = 4;
    float startSize = 0.5f;
    Color startColor;
    std::vector<Color> palette;  ///< Each particle takes one of these, times `startColor`.
    float variety = 0.35f;       ///< The share by which lifetime, speed and size may fall short.

    // How it goes on

    bool worldSpace = false;    ///< Left behind by the emitter, instead of carried with it.
    float inheritVelocity = 0;  ///< The share of the emitter's velocity that it starts with, in world space.
    float gravity = 0;          ///< Units a second squared, downwards.
    float drag = 0;             ///< Its speed falls by a factor of e in 1 / drag seconds.
    float spin = 0;             ///< The most degrees a second, either way.
    std::vector<float> sizes;   ///< Factors spread evenly over its life, as are the colours.
    std::vector<Color> colors{kWhite, kWhite, kWhite.WithAlpha(0)};

    // How it is drawn

    Look look = Look::Glow;
    Ref<Sprite> sprite;  ///< In place of `look`.
    Ref<Mesh> mesh;      ///< In place of either: tumbling, lit debris.
    Blend blend = Blend::Alpha;
    float stretch = 0;  ///< Draws it out along its way by this many seconds of its motion: sparks, speed lines.
    bool flat = false;  ///< Lies in the xz plane instead of facing the camera: shock waves.

protected:
    void DrawLocal(DrawList& list) override;

private:
    enum class State { Stopped, Emitting, Finishing };

    /// Only its birth is kept, and the rest follows from its age: a frame that isn't drawn moves nothing.
    struct Particle {
        glm::dvec3 origin;
        Vec3 velocity;
        double birth = 0;
        float lifetime = 0, size = 0, turn = 0, spin = 0;
        Color color;
    };
    struct Moment;

    template <class Action>
    void ForFamily(Children children, Action action);
    float Random();
    Vec3 RandomDirection(float degrees);
    Ray RandomStart();
    void Spawn(double birth, glm::dvec3 emitterPosition);
    void EmitOver(float seconds, glm::dvec3 from, glm::dvec3 to);
    Moment MomentOf(const Particle& particle, const glm::dvec3& eye, const Mat4& toEye) const;
    void DrawDebris(DrawList& list, const Mat4& toEye) const;
    void DrawQuads(DrawList& list, const Mat4& toEye) const;

    State state = State::Stopped;
    bool paused = false;
    double clock = 0;
    double emissionStart = 0, nextCycle = 0;  ///< On `clock`.
    float owed = 0;                           ///< The fraction of a particle that `rate` has yet to emit.
    std::optional<glm::dvec3> lastPosition;
    Vec3 emitterVelocity;
    std::uint32_t randomState = 0;
    std::vector<Particle> particles;
};

}  // namespace engine
