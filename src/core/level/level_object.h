#pragma once

#include "core/math/qel_bounds.h"
#include "core/math/qel_matrix4x4.h"
#include "engine/scene/component.h"

namespace Qel::Level {
class LevelCell;
}

/// Files its object in the level's index, where `LevelRoot::Query` finds it by place, category and layers.
class LevelObject : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<LevelObject>& type);
    ~LevelObject() override { Unfile(); }

    /// Files the object by the bounds of its renderer, else of its collider, else by its position, and then sends it
    /// "OnInit", in which it may set bounds of its own. The level root calls this when it is initialised.
    virtual void Initialize();
    virtual bool IsMovable() const { return false; }

    /// Empty for none.
    engine::Name Category() const { return category; }
    void SetCategory(engine::Name value);
    /// One bit for each of the level's layers.
    int LayersMask() const { return layersMask; }
    void SetLayersMask(int value);
    /// In the world.
    const Qel::Math::QelBounds& Bounds() const { return bounds; }
    void SetBounds(const Qel::Math::QelBounds& value);
    /// Null until the object is filed.
    Qel::Level::LevelCell* Cell() const { return cell; }

    engine::SceneObject& Transform() const { return Owner(); }
    /// As of when it was initialised or, for a movable object, of this frame.
    const Qel::Math::QelMatrix4x4& LocalToWorld() const { return localToWorld; }
    const Qel::Math::QelMatrix4x4& WorldToLocal() const { return worldToLocal; }

    void OnDestroy() override { Unfile(); }

protected:
    void ReadMatrices();
    Qel::Math::QelBounds MeasureBounds() const;

private:
    friend class Qel::Level::LevelCell;

    void Unfile();

    engine::Name category;
    int layersMask = 0;
    Qel::Math::QelMatrix4x4 localToWorld, worldToLocal;
    Qel::Math::QelBounds bounds;
    Qel::Level::LevelCell* cell = nullptr;  ///< Kept by the cells.
};

/// A level object that files itself again each frame, even one made after the level was initialised, and remembers
/// where it was the frame before.
class MovableLevelObject : public LevelObject {
public:
    void Initialize() override;
    bool IsMovable() const override { return true; }

    const Qel::Math::QelMatrix4x4& PrevLocalToWorld() const { return prevLocalToWorld; }
    const Qel::Math::QelMatrix4x4& PrevWorldToLocal() const { return prevWorldToLocal; }

    void OnFrame() override;

private:
    void RememberMatrices();

    Qel::Math::QelMatrix4x4 prevLocalToWorld, prevWorldToLocal;
};
