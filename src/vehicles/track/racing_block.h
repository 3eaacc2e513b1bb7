#pragma once

#include "engine/scene/component.h"

class Token;

/// A ready-made piece of a race course.
class RacingBlock : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RacingBlock>& type);

    engine::Ref<Token> firstToken, lastToken;
};

/// For tools: a place for one block in a chain of them. It keeps the links between the blocks' tokens in step with the
/// chain.
class RacingBlockContainer : public engine::Component {
public:
    using Link = engine::Ref<RacingBlockContainer>;

    static void Describe(engine::TypeBuilder<RacingBlockContainer>& type);

    /// Each parts both containers from their former neighbours on that side. An empty link just parts.
    void SetPrevious(Link newPrev);
    void SetNext(Link newNext);
    /// Lines up the rest of the chain, end to start, and broadcasts "OnMove" to each.
    void MoveNextBlocks();
    /// An empty container at that end of the block, beside this one in the hierarchy.
    engine::Ref<engine::SceneObject> InsertBefore();
    engine::Ref<engine::SceneObject> InsertAfter();
    /// Makes its neighbours each other's, and leaves their tokens unlinked. Destroying it is up to the caller.
    void Remove();

    engine::Ref<RacingBlock> selectedBlockPrefab;
    Link prev, next;
    engine::Ref<RacingBlock> block;
    bool resetTokenVerticalOrientation = false;  ///< What it lines up stands level, even after a climb.

private:
    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
    };

    Pose PoseOn(const Token& token, float longitudinal) const;
    RacingBlockContainer& CreateBetween(Link before, Link after, Pose pose) const;
};
