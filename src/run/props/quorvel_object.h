#pragma once

#include <vector>

#include "engine/scene/component.h"

class QuorvelObjectManager;

/// A piece of scenery that gives way to an animated stand-in when it is hit.
class QuorvelObject : public engine::Component {
public:
    enum class ObjectType { Trash, ToDo, Void };

    static void Describe(engine::TypeBuilder<QuorvelObject>& builder);
    void OnFirstFrame() override;

    void ObstacleHit();
    /// Its block is leaving the track: the stand-in goes back.
    void OnPopFromTrack();

    engine::Ref<engine::SceneObject> animatedInstance;
    bool animationStarted = false;
    ObjectType type = ObjectType::Trash;  ///< Always `Trash` from the first frame on.

private:
    engine::Ref<QuorvelObjectManager> objectManager;
};

/// Keeps the stand-ins ready. It belongs on the object named "Track".
class QuorvelObjectManager : public engine::Component {
public:
    class AnimatedObstacle {
    public:
        static void Describe(engine::TypeBuilder<AnimatedObstacle>& builder);

        void FillCache();
        /// Empty when all are in use.
        engine::Ref<engine::SceneObject> GetInstance();
        void FreeInstance(engine::Ref<engine::SceneObject> instance);

        QuorvelObject::ObjectType type = QuorvelObject::ObjectType::Void;
        engine::Ref<engine::SceneObject> model;
        int cacheSize = 3;

    private:
        std::vector<engine::Ref<engine::SceneObject>> cache, spare;
    };

    static void Describe(engine::TypeBuilder<QuorvelObjectManager>& type);
    void OnFirstFrame() override;

    /// Does nothing when no stand-in of the object's type is free.
    void PlaceAnimatedObstacle(QuorvelObject& object);
    void FreeAnimatedObstacle(QuorvelObject::ObjectType type, engine::Ref<engine::SceneObject> instance);

    std::vector<AnimatedObstacle> animatedObstacles;
};
