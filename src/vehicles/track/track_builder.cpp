/*
 * Keeps a stock of cloned blocks and lays them end to end as the car advances. Each frame drops a
 * passed block, then the branches that the car can no longer reach, then extends every open end
 * that the car has come close to. Laying a block draws an id, takes a free copy, poses it at an
 * exit and appends its tokens; a block with several exits replaces its open end with one for each
 * fork. `branches` owns the graph, `openBranches` only points into it, and copies return to the
 * stock when released.
 */
#include "vehicles/track/track_builder.h"

#include <algorithm>

#include "core/time/time_manager.h"
#include "core/util/asserts.h"
#include "core/util/core_utils.h"
#include "engine/engine.h"
#include "engine/render/mesh_renderer.h"
#include "vehicles/track/neverending_player.h"
#include "vehicles/track/token.h"

using namespace engine;
using Qel::Racing::TrackBranch;
namespace Asserts = Qel::Core::Asserts;

namespace {

// In track positions. Blocks are laid whole, so the last one of a stretch may run past it.
constexpr float kRelaxLength = 100;
/// Indices from here on mean that a renderer has no lightmap.
constexpr int kFirstReservedLightmap = 254;

int WeightOf(NeverendingBlock::Frequency frequency) {
    // The weights are odd numbers: an enum value of 0 gives 1, and 2 gives 5.
    return 2 * static_cast<int>(frequency) + 1;
}

int CopiesOf(NeverendingBlock::CacheSize size) {
    // Even the value 0 gives one copy.
    return static_cast<int>(size) + 1;
}

/// Where a block stands when its entry meets that exit. Blocks are never turned.
Vec3 JoinedPosition(const NeverendingBlock& block, const NeverendingBlockLink& exit) {
    const SceneObject& entry = block.links.at(0)->Owner();
    // The bracketed point is the block's origin as seen from its entry, which the exit then
    // carries into the world. With nothing rotated or scaled, an entry at z -5 in its block and an
    // exit at world z 30 put the block at z 35. The entry's local pose must be relative to the
    // block itself.
    return exit.Owner().PointToWorld(glm::conjugate(entry.LocalRotation()) * -entry.LocalPosition());
}

void Release(NeverendingBlock& block) {
    // From here on `TakeBlock` may hand out this copy again.
    block.used = false;
    block.Owner().Broadcast("OnPopFromTrack");
    block.Owner().SetActiveWithChildren(false);
}

BlockNode& Append(BlocksBranch& branch, NeverendingBlock& block) {
    auto node = std::make_unique<BlockNode>();
    node->block = block.Owner();
    node->component = block;
    node->prev = branch.Tail();
    // The neighbours keep plain references to a node. These hold because the node stays at its
    // heap address when its `unique_ptr` moves into the deque.
    if (node->prev) node->prev->next = node.get();
    return *branch.nodes.emplace_back(std::move(node));
}

// Walks back from `goal` through `prev`, so a branch also leads to itself.
bool LeadsTo(const BlocksBranch& branch, Ref<BlocksBranch> goal) {
    while (goal && goal.Get() != &branch) goal = goal->prev;
    return bool(goal);
}

/// -1 when none does.
int ExitLeadingInto(const NeverendingBlock& block, const TrackBranch& tokens) {
    for (int exit = 0; exit < block.ExitCount(); ++exit) {
        // An exit is matched by the very token that opens the branch. The count is tested first
        // because `tokens[0]` throws on an empty branch.
        if (tokens.Count() > 0 && block.Exit(exit).firstBranchToken == tokens[0]) return exit;
    }
    return -1;
}

}  // namespace

void TrackBuilder::Describe(TypeBuilder<TrackBuilder>& type) {
    type.Field("controller", &TrackBuilder::controller)
        .Field("randomSetSize", &TrackBuilder::randomSetSize)
        .Field("minDistance", &TrackBuilder::minDistance)
        .Field("distForDeletion", &TrackBuilder::distForDeletion)
        .Field("relaxDeltaTimeMin", &TrackBuilder::relaxDeltaTimeMin)
        .Field("relaxDeltaTimeMax", &TrackBuilder::relaxDeltaTimeMax)
        .Field("noRelaxAfterMeters", &TrackBuilder::noRelaxAfterMeters)
        .Method("OnGameover", &TrackBuilder::OnGameover)
        .Method("OnTutorialEnd", &TrackBuilder::OnTutorialEnd);
}

Ref<BlocksBranch> TrackBuilder::FirstBranch() const {
    return branches.empty() ? nullptr : branches.front().get();
}

// The stock of blocks

void TrackBuilder::AddBlock(NeverendingBlock& blockTemplate, int lightmapsOffset) {
    // The id doubles as the index into `stock`, so it is taken before the entry is added.
    blockTemplate.id = BlockCount();
    // A weight of 3 puts the id in the queue three times, and so in three places after shuffling.
    blockIdsLRU.insert(blockIdsLRU.end(), WeightOf(blockTemplate.frequency), blockTemplate.id);
    Stock& added = stock.emplace_back(Stock{blockTemplate, lightmapsOffset, {}});
    for (int copy = 0; copy < CopiesOf(blockTemplate.cacheSize); ++copy) {
        added.copies.push_back(CreateInstance(blockTemplate, lightmapsOffset));
    }
}

void TrackBuilder::ShuffleBlocks() {
    // A list has no random access, so the ids are shuffled in a vector and written back.
    std::vector<int> ids(blockIdsLRU.begin(), blockIdsLRU.end());
    Qel::Core::CoreUtils::Shuffle(ids, Random());
    blockIdsLRU.assign(ids.begin(), ids.end());
}

Ref<NeverendingBlock> TrackBuilder::CreateInstance(const NeverendingBlock& blockTemplate, int lightmapsOffset) {
    const Ref<NeverendingBlock> block = Clone(blockTemplate);
    block->id = blockTemplate.id;
    for (const Ref<MeshRenderer>& renderer : block->Owner().GetComponentsInChildren<MeshRenderer>(Inactive::Include)) {
        // The offset moves a block's own lightmap indices: 2 with an offset of 10 becomes 12,
        // while 254 stays as it is.
        if (renderer->lightmapIndex < kFirstReservedLightmap) renderer->lightmapIndex += lightmapsOffset;
    }
    block->Owner().SetActiveWithChildren(false);
    instances.push_back(block);
    return block;
}

void TrackBuilder::DestroyInstances() {
    // Clears the graph first, so that no node is left pointing at a destroyed block. The templates
    // and the id queue stay.
    ClearTrack();
    for (const Ref<NeverendingBlock>& block : std::exchange(instances, {})) {
        if (block) Destroy(block->Owner());
    }
    for (Stock& entry : stock) entry.copies.clear();
}

Ref<NeverendingBlock> TrackBuilder::TakeBlock(int id, bool /*startsBranch*/) {
    Stock& entry = stock.at(id);
    for (const Ref<NeverendingBlock>& copy : entry.copies) {
        // Skips copies that have been destroyed elsewhere. The caller sets `used`; until then the
        // same copy would be returned again.
        if (copy && !copy->used) return copy;
    }
    Log("New block #{}", id);
    // The new copy joins the stock for good, so the pool grows to the largest number in use at
    // once.
    return entry.copies.emplace_back(CreateInstance(*entry.blockTemplate, entry.lightmapsOffset));
}

// Choosing

bool TrackBuilder::Suits(int id, int difficulty, const NeverendingBlockLink* link) const {
    if (!IsOnOffer(id)) return false;
    const NeverendingBlock& block = *stock[id].blockTemplate;
    // During a relax stretch difficulty is ignored, and only the exclusion flag counts.
    const bool fitsPace = IsRelaxing() ? !block.excludeFromRelax : block.IsDifficultyInRange(difficulty);
    return fitsPace && (!link || link->Admits(block));
}

int TrackBuilder::GetRandomBlockId(int openBranchIndex, int nextLinkIndex) {
    const int difficulty = controller->GetDifficultyValue();
    const Ref<NeverendingBlock> lastBlock = openBranches.at(openBranchIndex).lastBlock;
    // The very first block of a run has nothing before it, and so no link to satisfy.
    const NeverendingBlockLink* link = lastBlock ? &lastBlock->Exit(nextLinkIndex) : nullptr;
    const auto suits = [&](int id) { return Suits(id, difficulty, link); };

    // Counting through the candidates stands in for a sample. A draw beyond the last one takes the first.
    const auto first = std::ranges::find_if(blockIdsLRU, suits);
    auto chosen = first;
    // Each step moves to the next suitable entry. If the queue is 4 1 7 1 3 and only 1 and 7 suit,
    // a draw of 2 ends on the second 1: entries are counted, not distinct blocks.
    for (int skip = Random().Int(0, randomSetSize); skip > 0 && chosen != blockIdsLRU.end(); --skip) {
        chosen = std::find_if(std::next(chosen), blockIdsLRU.end(), suits);
    }
    if (chosen == blockIdsLRU.end()) chosen = first;
    // The last resort disregards difficulty, relaxing and the link's own conditions.
    if (chosen == blockIdsLRU.end()) chosen = std::ranges::find_if(blockIdsLRU, [&](int id) { return IsOnOffer(id); });
    if (chosen == blockIdsLRU.end()) Fail("{} has no block to go on with", Path());

    // Only the drawn entry goes to the back; others with the same id keep their places. Splicing
    // leaves the iterator valid, so it can still be read below.
    blockIdsLRU.splice(blockIdsLRU.end(), blockIdsLRU, chosen);
    return *chosen;
}

int TrackBuilder::ChooseLayer(const NeverendingBlock& block) const {
    const std::vector<NeverendingBlock::Layer>& layers = block.Layers();
    if (IsRelaxing()) {
        const auto relax = std::ranges::find_if(layers, &NeverendingBlock::Layer::IsRelax);
        return relax == layers.end() ? NeverendingBlock::kNoLayer : static_cast<int>(relax - layers.begin());
    }
    if (layers.empty()) return NeverendingBlock::kNoLayer;

    const int difficulty = controller->GetDifficultyValue();
    const int count = static_cast<int>(layers.size());
    const int drawn = Random().Int(0, count);
    for (int probe = 0; probe < count; ++probe) {
        // Probing wraps round from the drawn layer: with 4 layers and a draw of 3, the order is 3,
        // 0, 1, 2. Each layer is tried once.
        const int index = (drawn + probe) % count;
        if (block.IsDifficultyInRange(index, difficulty) && !layers[index].IsRelax()) return index;
    }
    Asserts::Assert(false, fmt::format("Cound't find a groupId for difficulty {} in {}", difficulty, block.Path()));
    return drawn;
}

// Laying

NeverendingBlock::Forks TrackBuilder::PlaceBlock(TrackBranch& activeBranch, Ref<NeverendingBlock> prevBlock,
                                                 NeverendingBlock& newBlock, int nextLinkIndex) {
    const float startPos = prevBlock ? prevBlock->GetEndTrackPosition(nextLinkIndex) : 0;
    newBlock.Owner().SetPose(prevBlock ? JoinedPosition(newBlock, prevBlock->Exit(nextLinkIndex)) : Vec3(), Quat());
    // Pose and layer are both set before the broadcast, so that listeners to "OnMove" find them
    // final.
    newBlock.activeLayer = ChooseLayer(newBlock);
    newBlock.Owner().Broadcast("OnMove");
    NeverendingBlock::Forks forks = newBlock.AddToBranch(activeBranch);

    // Uses up the stretch by the block's longest way through. With 100 left, blocks of 40 leave
    // 60, 20 and -20, so three are laid. This comes after the layer is chosen, as that choice also
    // asks `IsRelaxing`.
    if (IsRelaxing()) relaxRailsLength -= newBlock.GetMaxEndTrackPosition() - startPos;
    return forks;
}

void TrackBuilder::PushBlock(int openBranchIndex, int nextLinkIndex) {
    const int id = GetRandomBlockId(openBranchIndex, nextLinkIndex);
    OpenBranch& open = openBranches[openBranchIndex];
    BlocksBranch& branch = *open.branch;
    // Read before `Append`, after which the branch is no longer empty.
    const bool startsBranch = branch.nodes.empty();

    NeverendingBlock& block = *TakeBlock(id, startsBranch);
    block.used = true;
    block.Owner().SetActiveWithChildren(true);
    NeverendingBlock::Forks forks = PlaceBlock(*branch.trackBranch, open.lastBlock, block, nextLinkIndex);
    BlockNode& node = Append(branch, block);
    open.lastBlock = block;
    open.lastBlockLinkIndex = 0;

    // The first block of a branch does not fork; the road goes on from its exit 0. `Fork` erases
    // the entry behind `open`, so `open` must not be used after it. The node stays valid, being on
    // the heap.
    if (!startsBranch && block.ExitCount() > 1) Fork(openBranchIndex, std::move(forks));
    OnBlockPushed(node);
}

void TrackBuilder::Fork(int openBranchIndex, NeverendingBlock::Forks forks) {
    // These references are to the branch and the block themselves, not to the open entry, and so
    // outlive its erasure.
    BlocksBranch& parent = *openBranches[openBranchIndex].branch;
    NeverendingBlock& block = *openBranches[openBranchIndex].lastBlock;
    Asserts::Assert(std::ssize(forks) == block.ExitCount(), block.Path() + " does not fork once for each exit");
    openBranches.erase(openBranches.begin() + openBranchIndex);

    parent.links.resize(block.ExitCount());
    for (std::size_t index = 0; index < forks.size(); ++index) {
        // The forks need not come in the order of the exits. An exit that no fork matches keeps an
        // empty link.
        const int exit = ExitLeadingInto(block, *forks[index]);
        if (!Asserts::Assert(exit >= 0, block.Path() + " has a branch without an exit")) continue;
        Log("Link #{} got branch #{}", exit, index);

        BlocksBranch& child = *branches.emplace_back(std::make_unique<BlocksBranch>());
        child.prev = parent;
        child.trackBranch = std::move(forks[index]);
        parent.links[exit] = block.Exit(exit).branch = child;
        // The child has no blocks yet. Naming the forking block as its last one makes the next
        // push join at this exit.
        openBranches.push_back({child, block, exit});
    }
}

// Taking away

void TrackBuilder::PopBlock(BlocksBranch& branch) {
    // Must come before the pop, which destroys the node that refers to the block.
    Release(*branch.Head()->component);
    branch.nodes.pop_front();
    // This destroys `branch`, so callers must not touch it afterwards. Its forks then have no
    // `prev`, the state `ClearUnlinkedBranches` looks for.
    if (branch.nodes.empty()) RemoveBranch(branch);
}

void TrackBuilder::RemoveBranch(BlocksBranch& branch) {
    for (const std::unique_ptr<BlockNode>& node : branch.nodes) Release(*node->component);
    // Open ends go while the branch still exists to be compared with them.
    std::erase_if(openBranches, [&](const OpenBranch& open) { return open.branch.Get() == &branch; });
    std::erase_if(branches, [gone = &branch](const auto& owned) { return owned.get() == gone; });
}

void TrackBuilder::ClearTrack() {
    // Covers the whole pool, so idle copies get the "OnPopFromTrack" broadcast as well.
    for (const Ref<NeverendingBlock>& block : instances) {
        if (block) Release(*block);
    }
    openBranches.clear();
    branches.clear();
    relaxRailsLength = nextRelaxTime = kOff;
    gameStarted = false;
}

// A run

void TrackBuilder::StartTrack() {
    if (gameStarted) ClearTrack();
    BlocksBranch& trunk = *branches.emplace_back(std::make_unique<BlocksBranch>());
    trunk.trackBranch = std::make_unique<TrackBranch>();
    openBranches.push_back({trunk, nullptr, 0});
    gameStarted = true;

    // The first block stands at the origin and cannot fork, so open branch 0 is still the trunk
    // for the second push.
    PushBlock(0, 0);
    PushBlock(0, 0);
    ScheduleRelax();
    // The car starts once there is road under it. `trunk` is still valid even if a fork made
    // `branches` grow, since each branch has its own allocation.
    controller->StartRunning(trunk);
}

void TrackBuilder::OnGameover() {
    // The controller stops before the branches it runs on are destroyed.
    if (controller) controller->EndRunning();
    ClearTrack();
}

void TrackBuilder::OnFrame() {
    if (!gameStarted || !controller) return;
    // The order matters: popping a forked branch's last block cuts its forks loose, and those not
    // taken are then dropped before they can be extended in the same frame.
    PopPassedBlock();
    ClearUnlinkedBranches();
    ExtendOpenBranches();
    UpdateRelax();
}

void TrackBuilder::PopPassedBlock() {
    const Ref<BlocksBranch> oldest = FirstBranch();
    if (!oldest || !oldest->Head()) return;
    // Should the car outrun the road, its last block stays, to be built on.
    if (oldest->Head() == oldest->Tail() && oldest->links.empty()) return;

    NeverendingBlock& head = *oldest->Head()->component;
    // With `distForDeletion` at 10, a block whose farthest exit is at 200 goes once the car is
    // past 210.
    if (controller->TrackPos() > head.GetMaxEndTrackPosition() + distForDeletion) head.toDelete = true;
    if (head.toDelete) PopBlock(*oldest);
}

void TrackBuilder::ClearUnlinkedBranches() {
    const Ref<BlocksBranch> driven = controller->ActiveBranch();
    if (!driven) return;
    // Runs backwards because removal shifts the later entries down. Forks come after their parent
    // in the list, so those of a branch removed here wait until the next frame.
    for (auto index = std::ssize(branches) - 1; index >= 0; --index) {
        BlocksBranch& branch = *branches[index];
        // A branch whose parent still stands is kept, as the car may yet turn into it.
        if (branch.prev || LeadsTo(branch, driven)) continue;
        Log("Clearing branch #{}", index);
        RemoveBranch(branch);
    }
}

void TrackBuilder::ExtendOpenBranches() {
    // Also backwards: a fork erases this entry and appends new ones at the end, leaving the lower
    // indices intact. The new ends wait for the next frame, so each end gets at most one block a
    // frame.
    for (int index = static_cast<int>(openBranches.size()) - 1; index >= 0; --index) {
        const OpenBranch& open = openBranches[index];
        // With `minDistance` at 25 and a last block ending at 300, the next is laid once the car
        // passes 275.
        if (open.lastBlock && controller->TrackPos() > open.lastBlock->GetMaxEndTrackPosition() - minDistance) {
            PushBlock(index, open.lastBlockLinkIndex);
        }
    }
}

void TrackBuilder::UpdateRelax() {
    if (!MayRelax() || controller->SessionMeters() >= noRelaxAfterMeters) return;
    if (nextRelaxTime <= 0 || TimeManager::Master().TotalTime() < nextRelaxTime) return;
    // Set rather than added, so a stretch still under way starts over. The next one is timed from
    // this moment, not from the end of this stretch.
    relaxRailsLength = kRelaxLength;
    ScheduleRelax();
}

void TrackBuilder::ScheduleRelax() {
    nextRelaxTime = TimeManager::Master().TotalTime() + Random().Float(relaxDeltaTimeMin, relaxDeltaTimeMax);
}
