/*
 * Lays a block's tokens onto track branches and works out which blocks may follow, which
 * difficulties its layers cover and which scenery shows. `AddToBranch` passes the token graph to
 * `FillBranch`, then stores where each exit lies; before that, the positions are the zeros from
 * `OnCreate`. Scenery reads `activeLayer` from its parent block, so the layer has to be set before
 * the scenery's `OnMove`.
 */
#include "vehicles/track/neverending_block.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/visual.h"
#include "vehicles/track/token.h"

using namespace engine;
using Qel::Racing::TrackBranch;

ENGINE_TYPE(NeverendingBlockLink);
ENGINE_TYPE(NeverendingBlock);
ENGINE_TYPE(NeverendingObject);
ENGINE_ENUM(NeverendingBlock::Frequency, Lowest, Low, Medium, High, Highest);
ENGINE_ENUM(NeverendingBlock::CacheSize, Small, Medium, Big);

namespace {

// Follows single links in a loop and stops at a token with none or several. That token still goes
// on the branch. A null token leaves the branch as it is.
void FillBranch(TrackBranch& branch, Ref<Token> token, NeverendingBlock::Forks& forks) {
    for (; token && token->nextLinks.size() == 1; token = token->nextLinks.front()) branch.AddToken(token);
    if (!token) return;
    branch.AddToken(token);
    for (const Ref<Token>& next : token->nextLinks) {
        // Each way on starts where the shared part ends: a branch from 100 that is 60 long opens
        // its forks at 160. They are held by pointer, so the reference passed down stays good
        // while deeper forks grow the list.
        forks.push_back(std::make_unique<TrackBranch>(branch.startLength + branch.Length()));
        FillBranch(*forks.back(), next, forks);
    }
}

}  // namespace

void NeverendingBlockLink::Describe(TypeBuilder<NeverendingBlockLink>& type) {
    type.Field("blackList", &NeverendingBlockLink::blackList)
        .Field("whiteList", &NeverendingBlockLink::whiteList)
        .Field("firstBranchToken", &NeverendingBlockLink::firstBranchToken)
        .Method("OnPopFromTrack", &NeverendingBlockLink::OnPopFromTrack);
}

bool NeverendingBlockLink::Admits(const NeverendingBlock& block) const {
    // By id, since in the copy of a block that lists itself the entry points at the copy.
    const auto isIt = [&](const Ref<NeverendingBlock>& listed) { return listed && listed->id == block.id; };
    // A null entry matches nothing, so a white list of nulls admits no block, while two empty
    // lists admit every block.
    return whiteList.empty() ? std::ranges::none_of(blackList, isIt) : std::ranges::any_of(whiteList, isIt);
}

void NeverendingBlock::Layer::Describe(TypeBuilder<Layer>& type) {
    type.Field("name", &Layer::name)
        .Field("perc", &Layer::perc)
        .Field("diffMin", &Layer::diffMin)
        .Field("diffMax", &Layer::diffMax);
}

void NeverendingBlock::Describe(TypeBuilder<NeverendingBlock>& type) {
    type.Field("links", &NeverendingBlock::links)
        .Field("firstToken", &NeverendingBlock::firstToken)
        .Field("frequency", &NeverendingBlock::frequency)
        .Field("cacheSize", &NeverendingBlock::cacheSize)
        .Field("excludeFromRelax", &NeverendingBlock::excludeFromRelax)
        .Field("layers", &NeverendingBlock::layers)
        .Method("OnMove", &NeverendingBlock::OnMove);
}

void NeverendingBlock::OnCreate() {
    if (ExitCount() < 1 || !firstToken) Fail("{}: a block needs an entry link, an exit link and a token", Path());
    endTrackPositions.assign(ExitCount(), 0);
}

NeverendingBlockLink& NeverendingBlock::Exit(int index) const {
    if (index < 0 || index >= ExitCount()) Fail("{} has no exit {}", Path(), index);
    return *links[index + 1];
}

NeverendingBlock::Forks NeverendingBlock::AddToBranch(TrackBranch& startBranch) {
    Forks forks;
    FillBranch(startBranch, firstToken, forks);
    // Measured after the fill, since the length then includes this block's shared tokens. If those
    // end at 160 and the forks are 20 and 30 long, the exits lie at 180 and 190.
    for (std::size_t exit = 0; exit < endTrackPositions.size(); ++exit) {
        const float pastFork = exit < forks.size() ? forks[exit]->Length() : 0;
        endTrackPositions[exit] = startBranch.startLength + startBranch.Length() + pastFork;
    }
    return forks;
}

float NeverendingBlock::GetEndTrackPosition(int nextLinkIndex) const {
    return endTrackPositions.at(nextLinkIndex);
}

float NeverendingBlock::GetMaxEndTrackPosition() const {
    float furthest = 0;
    for (const float end : endTrackPositions) furthest = std::max(furthest, end);
    return furthest;
}

int NeverendingBlock::GetDifficultyMin() const {
    if (layers.empty()) return 0;
    // Relax layers count here too. Layers of 10 to 40 and 30 to 120 give 10 here and 120 from
    // `GetDifficultyMax`.
    return std::min(std::ranges::min_element(layers, {}, &Layer::diffMin)->diffMin, kTopDifficulty);
}

int NeverendingBlock::GetDifficultyMax() const {
    if (layers.empty()) return kTopDifficulty;
    return std::max(std::ranges::max_element(layers, {}, &Layer::diffMax)->diffMax, 0);
}

bool NeverendingBlock::IsDifficultyInRange(int index, int difficulty) const {
    const Layer& layer = layers.at(index);
    return layer.diffMin <= difficulty && difficulty <= layer.diffMax;
}

bool NeverendingBlock::IsDifficultyInRange(int difficulty) const {
    for (int index = 0; index < std::ssize(layers); ++index) {
        if (IsDifficultyInRange(index, difficulty) && !layers[index].IsRelax()) return true;
    }
    return false;
}

void NeverendingObject::Describe(TypeBuilder<NeverendingObject>& type) {
    type.Field("layersMask", &NeverendingObject::layersMask).Method("OnMove", &NeverendingObject::OnMove);
}

void NeverendingObject::OnMove() {
    constexpr int kMaskBits = 32;
    Owner().Send("ObjectOnMoveBefore");
    const int layer = Owner().Parent()->GetComponent<NeverendingBlock>()->activeLayer;
    // The sign is tested first, so `kNoLayer` hides the object and never becomes a shift. The
    // remainder is taken before the shift: mask 5 shows in layers 0 and 2, and layer 33 looks at
    // bit 1.
    const bool visible = layer >= 0 && (layersMask >> layer % kMaskBits & 1) != 0;
    for (const Ref<Visual>& visual : Owner().GetComponentsInChildren<Visual>()) visual->SetEnabled(visible);
    for (const Ref<Collider>& collider : Owner().GetComponentsInChildren<Collider>()) collider->SetEnabled(visible);
    Owner().Send("ObjectOnMoveAfter");
}
