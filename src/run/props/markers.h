#pragma once

#include <string>

#include "engine/scene/component.h"

/// Keeps its object through scene loads.
class AdvRootBehaviour : public engine::Component {
public:
    void OnCreate() override { engine::KeepAcrossScenes(Owner()); }
};

/// Gives its object's particles their place in the drawing order.
class ChangeParticleSystemSortingOrder : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ChangeParticleSystemSortingOrder>& type);
    void OnFirstFrame() override;

    int NewSortingOrder = 0;
};

/// For authoring tools: marks an object to be exported as a template. The game ignores it, as it does the next.
class AutoPrefab : public engine::Component {};

class AutoPrefabSettings : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<AutoPrefabSettings>& type);

    std::string destinationPath;
    bool exportInactiveObjects = true;
};

class EmptyClass {};
