#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/level/layers.h"
#include "core/level/level_cell.h"
#include "core/level/level_object.h"
#include "engine/scene/component.h"

namespace Qel::Level {

/// A component that builds something out of the indexed objects, as a race manager does its course.
class ICourseBuilder {
public:
    /// Runs when every level object has been filed, before any of them hears "OnPostInit".
    virtual void BuildCourse() = 0;

protected:
    ~ICourseBuilder() = default;
};

}  // namespace Qel::Level

/// The top of the level: the target of game-wide broadcasts, and the index of the level objects below it. There is one.
class LevelRoot : public engine::Component {
public:
    using Objects = std::vector<engine::Ref<LevelObject>>;

    static void Describe(engine::TypeBuilder<LevelRoot>& type);

    /// Empty while there is no level.
    static engine::Ref<LevelRoot> Instance();
    /// Sends a message to every active object of the level; to nobody while there is no level.
    static void Broadcast(engine::Name message, const engine::Value& argument = {});

    engine::SceneObject& Root() const { return Owner(); }
    Qel::Level::Layers& Layers() { return layers; }
    /// Null until `Initialize`.
    Qel::Level::LevelCell* RootCell() const { return rootCell.get(); }

    /// Builds the index, files every level object below the root, has the course built, and sends each of those
    /// objects "OnPostInit".
    void Initialize();
    /// A full tree of `depth` levels, the root's among them.
    static std::unique_ptr<Qel::Level::LevelCell> BuildQuadTree(const Qel::Math::QelBounds& bounds, int depth,
                                                                bool yUp);

    /// The objects that touch the box, are of the category and share a layer with the mask, in the order of the tree.
    /// An empty category matches all. Nothing is found before `Initialize`.
    Objects Query(const Qel::Math::QelBounds& bbox, engine::Name category = {}, int mask = Qel::Level::kAnyLayer) const;
    Objects Query(const Qel::Math::QelBounds& bbox, int mask) const { return Query(bbox, {}, mask); }
    /// These two search within the world's bounds, so they miss objects that lie outside.
    Objects Query(engine::Name category) const { return Query(worldBounds, category); }
    Objects Query(int mask) const { return Query(worldBounds, mask); }

    void OnCreate() override;
    void OnDestroy() override;

    engine::Vec3 worldBoundsMin, worldBoundsMax;
    std::vector<std::string> layersName;  ///< In the order of their bits.

private:
    Qel::Level::Layers layers;
    std::unique_ptr<Qel::Level::LevelCell> rootCell;
    Qel::Math::QelBounds worldBounds;
};
