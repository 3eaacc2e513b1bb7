#pragma once

#include "engine/scene/component.h"

namespace engine {

/// The light, sky and fog of a place. The defaults are a clear morning, and hold where a scene has no atmosphere.
struct Weather {
    Color sky{0.24f, 0.56f, 0.95f};            ///< Overhead.
    Color horizon{0.80f, 0.91f, 0.99f};        ///< Also the fog's colour.
    float horizonHeight = 0.5f;                ///< The sine of the elevation at which the sky is all `sky`.
    Color sun{0.56f, 0.52f, 0.43f};            ///< Added to the ambient light on what faces it.
    float sunElevation = 48;                   ///< Degrees above the horizon.
    float sunHeading = -130;                   ///< Degrees from +z toward +x, of where it stands.
    Color sunGlow{1, 0.95f, 0.8f, 1};          ///< Its disc and halo; transparent for none.
    Color skyAmbient{0.58f, 0.62f, 0.70f};     ///< On what faces up.
    Color groundAmbient{0.42f, 0.40f, 0.39f};  ///< On what faces down.
    float fogStart = 60;
    float fogEnd = 450;  ///< No further than `fogStart` means no fog.
};

/// Gives its weather to the cameras that see its layer. Of several, the one enabled last holds.
class Atmosphere : public Component, public Weather {
public:
    static void Describe(TypeBuilder<Atmosphere>& type);
    void OnEnable() override;
    void OnDisable() override;
};

/// Lights the lit meshes of the cameras that see its layer.
class Light : public Component {
public:
    enum class Kind {
        Lamp,  ///< Shines all round. The four nearest the camera count, and only at vertices.
        Sun,   ///< Shines along its object's +z, in place of the atmosphere's sun.
    };

    static void Describe(TypeBuilder<Light>& type);
    void OnEnable() override;
    void OnDisable() override;

    Kind kind = Kind::Lamp;
    Color color;
    float intensity = 1;
    float range = 10;
};

/// `Shared<Lighting>()`: what is enabled, the oldest first.
struct Lighting {
    std::vector<Ref<Atmosphere>> atmospheres;
    std::vector<Ref<Light>> lights;
};

}  // namespace engine
