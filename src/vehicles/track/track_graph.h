#pragma once

#include <deque>
#include <memory>

#include "engine/scene/scene_object.h"
#include "vehicles/track/track_branch.h"

class NeverendingBlock;

/// A block that stands on the track. It ends when the block is taken off.
struct BlockNode : engine::Object {
    std::string Path() const override { return "track block"; }

    engine::Ref<engine::SceneObject> block;
    engine::Ref<NeverendingBlock> component;
    engine::Ref<BlockNode> prev, next;  ///< On the same branch.
};

/// A row of blocks up to a fork, or up to where the road ends for now.
struct BlocksBranch : engine::Object {
    std::string Path() const override { return "branch of blocks"; }

    /// The oldest block and the newest.
    engine::Ref<BlockNode> Head() const { return nodes.empty() ? nullptr : nodes.front().get(); }
    engine::Ref<BlockNode> Tail() const { return nodes.empty() ? nullptr : nodes.back().get(); }

    std::deque<std::unique_ptr<BlockNode>> nodes;
    engine::Ref<BlocksBranch> prev;                ///< The one it forked from, while that lasts.
    std::vector<engine::Ref<BlocksBranch>> links;  ///< One for each exit of its fork.
    std::unique_ptr<Qel::Racing::TrackBranch> trackBranch;
};

/// A branch that is still growing, and the exit at which it does.
struct OpenBranch {
    engine::Ref<BlocksBranch> branch;
    engine::Ref<NeverendingBlock> lastBlock;
    int lastBlockLinkIndex = 0;
};
