/*
 * Maintains a two-way chain of containers together with the token links between their blocks.
 * SetPrevious, SetNext and both insertions go through Join, which parts each side from its old
 * neighbour before linking the new pair. Existing blocks stay where they are through all of this;
 * MoveNextBlocks is the separate step that lines them up.
 */
#include "vehicles/track/racing_block.h"

#include "engine/engine.h"
#include "vehicles/track/token.h"

using namespace engine;
using Link = RacingBlockContainer::Link;

ENGINE_TYPE(RacingBlock);
ENGINE_TYPE(RacingBlockContainer);

namespace {

bool BothHoldBlocks(Link before, Link after) {
    return before && after && before->block && after->block;
}

void UnlinkTokens(Link before, Link after) {
    if (!BothHoldBlocks(before, after)) return;
    std::erase(before->block->lastToken->nextLinks, after->block->firstToken);
    std::erase(after->block->firstToken->prevLinks, before->block->lastToken);
}

// The links are taken by value, since callers pass fields such as `before->next` that are cleared
// here.
void Part(Link before, Link after) {
    if (!before || !after) return;
    UnlinkTokens(before, after);
    before->next = after->prev = nullptr;
}

/// Either may be empty.
void Join(Link before, Link after) {
    // Covers two empty links as well as a container joined to itself.
    if (before == after) return;
    if (before) Part(before, before->next);
    if (after) Part(after->prev, after);
    if (before) before->next = after;
    if (after) after->prev = before;
    // Tokens are linked from the blocks held at this moment. A pair that was already joined has
    // just been parted, so its token links are not doubled.
    if (!BothHoldBlocks(before, after)) return;
    before->block->lastToken->nextLinks.push_back(after->block->firstToken);
    after->block->firstToken->prevLinks.push_back(before->block->lastToken);
}

}  // namespace

void RacingBlock::Describe(TypeBuilder<RacingBlock>& type) {
    using Self = RacingBlock;
    type.Field("firstToken", &Self::firstToken).Field("lastToken", &Self::lastToken);
}

void RacingBlockContainer::Describe(TypeBuilder<RacingBlockContainer>& type) {
    using Self = RacingBlockContainer;
    type.Field("selectedBlockPrefab", &Self::selectedBlockPrefab)
        .Field("prev", &Self::prev)
        .Field("next", &Self::next)
        .Field("block", &Self::block)
        .Field("resetTokenVerticalOrientation", &Self::resetTokenVerticalOrientation);
}

void RacingBlockContainer::SetPrevious(Link newPrev) {
    Join(newPrev, this);
}

void RacingBlockContainer::SetNext(Link newNext) {
    Join(this, newNext);
}

RacingBlockContainer::Pose RacingBlockContainer::PoseOn(const Token& token, float longitudinal) const {
    Qel::Math::QelVector3 position, tangent;
    token.TokenToWorld(longitudinal, 0, position, tangent);
    if (resetTokenVerticalOrientation) tangent.y = 0;
    return {position, LookRotation(tangent)};
}

void RacingBlockContainer::MoveNextBlocks() {
    if (!block) return;
    Pose end = PoseOn(*block->lastToken, 1);
    // The chain of a circuit comes back to this one.
    for (Link other = next; other && other.Get() != this; other = other->next) {
        other->Owner().SetPose(end.position, end.rotation);
        // The broadcast has to precede the next PoseOn, because a token computes from a matrix
        // that it refreshes in OnMove. An empty container may have nothing to receive it, and
        // passes the same end on to its successor.
        other->Owner().Broadcast("OnMove", {}, other->block ? Receiver::Required : Receiver::Optional);
        if (other->block) end = PoseOn(*other->block->lastToken, 1);
    }
}

RacingBlockContainer& RacingBlockContainer::CreateBetween(Link before, Link after, Pose pose) const {
    const Ref<RacingBlockContainer> created =
        CreateObject("BlockNode", Owner().Parent())->AddComponent<RacingBlockContainer>();
    created->Owner().SetPose(pose.position, pose.rotation);
    // Inserting N between A and B, the first Join parts A from B and links A to N; the second
    // links N to B.
    Join(before, created);
    Join(created, after);
    return *created;
}

Ref<SceneObject> RacingBlockContainer::InsertBefore() {
    return CreateBetween(prev, this,
                         block ? PoseOn(*block->firstToken, 0) : Pose{Owner().Position(), Owner().Rotation()})
        .Owner();
}

Ref<SceneObject> RacingBlockContainer::InsertAfter() {
    return CreateBetween(this, next,
                         block ? PoseOn(*block->lastToken, 1) : Pose{Owner().Position(), Owner().Rotation()})
        .Owner();
}

void RacingBlockContainer::Remove() {
    // Tokens are unlinked while `prev` and `next` still name the old neighbours. This container's
    // own links keep their values.
    UnlinkTokens(prev, this);
    UnlinkTokens(this, next);
    if (prev) prev->next = next;
    if (next) next->prev = prev;
}
