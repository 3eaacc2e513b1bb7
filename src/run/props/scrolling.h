#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Material;
}

/// Scrolls the textures of shared materials, on the master clock. There is at most one.
class TexShiftManager : public engine::Component {
public:
    struct TexShiftDesc {
        static void Describe(engine::TypeBuilder<TexShiftDesc>& type);

        engine::Ref<engine::Material> material;
        float dt = 1;  ///< Seconds in which it moves by `shift`.
        engine::Vec2 shift{1, 0};
        bool smooth = true;  ///< Otherwise it jumps, as the frames of a film do.
    };

    static void Describe(engine::TypeBuilder<TexShiftManager>& type);
    static engine::Ref<TexShiftManager> Instance();

    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

    /// A material that it has already takes the new values.
    void AddMaterial(engine::Ref<engine::Material> material, float dt, engine::Vec2 shift, bool smooth);
    /// Puts its offset back to zero.
    void RemoveMaterial(engine::Ref<engine::Material> material);

    std::vector<TexShiftDesc> texShiftDescs;
};

/// The same for one object, on its own copy of a material.
class TextureShifter : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TextureShifter>& type);
    void OnFirstFrame() override;
    void OnFrame() override;

    bool smooth = true;
    float dt = 1;
    engine::Vec2 shift{1, 0};
    int materialIndex = 0;

private:
    engine::Ref<engine::Material> materialToShift;
};

/// Scrolls named textures of its object's own material at a steady rate.
class ScrollingUVs : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ScrollingUVs>& type);
    void OnAfterFrame() override;

    int materialIndex = 0;
    engine::Vec2 uvAnimationRate{1, 0};
    engine::Name textureName = "_MainTex";
    bool ScrollBump = true;
    engine::Name bumpName = "_BumpMap";

private:
    engine::Vec2 uvOffset;
};

/// Runs the "_EnvTimer" of its object's own material, for a shader that scrolls by it.
class SetScrollSpeed : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<SetScrollSpeed>& type);
    void OnFrame() override;

    bool flipDirection = false;
    float speed = 0;
    float timer = 0;
};
