/*
 * Builds the race course as a graph of branches and converts between a world position and a
 * distance along the lap. Each branch gathers its tokens on creation; `Track::Build` then resolves
 * the starts, links the branches and measures them, finding each branch through its tokens, so the
 * gathering must be over by then. Afterwards `Locate` turns a vehicle's place into a track
 * position, and `EvaluateAt` turns a track position back into a point on the road. Both use the
 * offset of the first start, which `Build` works out.
 */
#include "vehicles/racing/race/race_track.h"

#include <algorithm>

#include "core/util/asserts.h"
#include "engine/engine.h"
#include "vehicles/racing/race/racing_manager.h"

using engine::Fail;
using engine::Ref;

ENGINE_TYPE(BranchNode);
ENGINE_TYPE(Track);
ENGINE_TYPE(VehicleTrackData);

namespace {

template <class T>
bool Contains(const std::vector<T>& list, const T& item) {
    return std::ranges::find(list, item) != list.end();
}

// Copies the reference before shortening the list, as one into the list would dangle. The list
// must not be empty.
Ref<BranchNode> Pop(BranchNode::Links& stack) {
    const Ref<BranchNode> top = stack.back();
    stack.pop_back();
    return top;
}

}  // namespace

void BranchNode::Describe(engine::TypeBuilder<BranchNode>& type) {
    using Self = BranchNode;
    type.Field("mask", &Self::mask).Field("startToken", &Self::startToken).Field("endToken", &Self::endToken);
}

// Follows the single next links from the start token and claims each token for this branch. A fork
// is allowed only behind the end token, whose links the loop does not count.
void BranchNode::OnCreate() {
    if (!Owner().Parent() || !Owner().Parent()->GetComponent<Track>()) Fail("{} is not a child of a Track", Path());
    if (!startToken || !endToken) Fail("{} needs a start token and an end token", Path());
    // `EvaluateAt` filters by the branch's copy, so a later change to the field `mask` alone would
    // not reach the search.
    branch.mask = mask;
    for (Ref<Token> token = startToken; token != endToken; token = token->nextLinks.front()) {
        // A token that is already in this branch means that the links run in a circle past the end
        // token. Without this test the walk would not stop.
        if (token->TrackBranch().Get() == &branch) Fail("{} never comes to its end token", Path());
        if (token->nextLinks.size() != 1) Fail("{}: {} must have exactly one next link", Path(), token->Path());
        branch.AddToken(token);
    }
    // The loop stops short of the end token. When start and end are the same, the loop adds
    // nothing and this makes a branch of one token.
    branch.AddToken(endToken);

    noThrough = endToken->nextLinks.empty();
    const bool leadsBack = Contains(startToken->prevLinks, endToken),
               leadsOn = Contains(endToken->nextLinks, startToken);
    if (leadsBack != leadsOn) Qel::Core::Asserts::Assert(noThrough, Path() + " closes in one direction only");
    loop = leadsBack && leadsOn;
}

// Needs the neighbouring tokens to know their branches, which the `OnCreate` of their own nodes
// sees to. Run too early, it fails on a neighbour.
void BranchNode::Initialize() {
    prevLinks = NodesOf(startToken->prevLinks);
    nextLinks = NodesOf(endToken->nextLinks);
}

BranchNode::Links BranchNode::NodesOf(const std::vector<Ref<Token>>& tokens) const {
    const Track& track = *Owner().Parent()->GetComponent<Track>();
    Links found;
    for (const Ref<Token>& token : tokens) {
        found.push_back(track.GetNodeFromBranch(token->TrackBranch()));
        if (!found.back()) Fail("{} is on no branch of {}", token->Path(), track.Path());
    }
    return found;
}

void Track::Describe(engine::TypeBuilder<Track>& type) {
    type.Field("startTransforms", &Track::startTransforms);
}

// Each node holds its branch by value, so the branch's address identifies the node. A null branch
// matches none.
Ref<BranchNode> Track::GetNodeFromBranch(Ref<TrackBranch> branch) const {
    const auto found =
        std::ranges::find(nodes, branch.Get(), [](const Ref<BranchNode>& node) { return &node->Branch(); });
    return found == nodes.end() ? nullptr : *found;
}

// The order matters: the starts supply the root, the links lead on from it, and the offsets need
// the lengths measured on the way.
void Track::Build() {
    if (startTransforms.empty()) Fail("{} has no start", Path());
    starts.clear();
    for (const Ref<engine::SceneObject>& place : startTransforms) starts.push_back(FindStart(*place));
    for (const Ref<BranchNode>& node : nodes) node->Initialize();
    MeasureFrom(*GetNodeFromBranch(GetRootBranch()));

    for (std::size_t index = 0; index < starts.size(); ++index) {
        Start& start = starts[index];
        start.offset = (start.branch->startLength + start.alongToken) * start.branch->LengthScale();
        engine::Log("startOffsets[{}] = {}", index, start.offset);
    }
    maxLength = 0;
    for (const Ref<BranchNode>& node : nodes)
        maxLength = std::max(maxLength, node->Branch().startLength + node->Branch().Length());
    engine::Log("Track length: {}", maxLength);
}

Track::Start Track::FindStart(const engine::SceneObject& place) const {
    TokensManager::TokenHit hit;
    if (!TokensManager::Instance()->GetToken(place.Position(), hit) || !GetNodeFromBranch(hit.token->TrackBranch())) {
        Fail("{}: the start {} is not on the course", Path(), place.Path());
    }
    // `longitudinal` is a share of the token: 0.25 on a token 40 long gives 10.
    return {hit.token->TrackBranch(), hit.longitudinal * hit.token->Length()};
}

// Walks the next links from the root and scales the ways out of a fork to equal length. Ways of
// 100 and 80 get the scales 1 and 1.25, so both span 100.
void Track::MeasureFrom(BranchNode& root) {
    root.Branch().startLength = 0;
    BranchNode::Links stack{root}, visited{root};
    while (!stack.empty()) {
        const Ref<BranchNode> node = Pop(stack);
        float longest = 0;
        for (const Ref<BranchNode>& next : node->NextLinks()) longest = std::max(longest, next->Branch().Length());
        for (const Ref<BranchNode>& next : node->NextLinks()) {
            if (Contains(stack, next) || Contains(visited, next)) continue;
            TrackBranch& branch = next->Branch();
            branch.SetLengthScale(longest / branch.Length());
            branch.startLength = std::max(branch.startLength, node->Branch().startLength + node->Branch().Length());
            // Not `next`: where two ways join, the longer one may still have to move its start on.
            visited.push_back(node);
            stack.push_back(next);
        }
    }
}

// Shifts by one lap at most. On a lap of 1000, -20 becomes 980 and 1030 becomes 30, while 1000
// stays as it is.
float Track::Wrap(float trackPos) const {
    return trackPos < 0 ? trackPos + maxLength : trackPos > maxLength ? trackPos - maxLength : trackPos;
}

// The ways out of a fork cover the same positions and the first match wins, so starting from a
// vehicle's own branch keeps it on its own way.
Ref<Token> Track::EvaluateAt(Ref<TrackBranch> firstBranch, float trackPos, float trasversal, int mask, QelVector3& pos,
                             QelVector3& tang) const {
    const float wanted = Wrap(GetStartOffset() + trackPos);
    BranchNode::Links stack, visited;
    // The mask is tested on neighbours, not on this first branch. A branch without a node leaves
    // the stack empty, and the search finds nothing.
    if (const Ref<BranchNode> first = GetNodeFromBranch(firstBranch)) stack.push_back(first);
    const auto push = [&](const Ref<BranchNode>& node) {
        if ((node->Branch().mask & mask) != 0 && !Contains(stack, node) && !Contains(visited, node))
            stack.push_back(node);
    };
    while (!stack.empty()) {
        BranchNode& node = *visited.emplace_back(Pop(stack));
        const TrackBranch& branch = node.Branch();
        if (branch.startLength <= wanted && wanted <= branch.startLength + branch.Length() * branch.LengthScale()) {
            return branch.EvaluateAt(wanted, trasversal, pos, tang);
        }
        std::ranges::for_each(node.PrevLinks(), push);
        // Pushed last and so popped first: the search goes forward before it goes back.
        std::ranges::for_each(node.NextLinks(), push);
    }
    pos = tang = QelVector3::zero;
    return {};
}

void VehicleTrackData::Describe(engine::TypeBuilder<VehicleTrackData>& type) {
    using Self = VehicleTrackData;
    type.Field("branchesMask", &Self::branchesMask)
        .Field("alwaysUpdate", &Self::alwaysUpdate)
        .Method("OnPostInit", &Self::OnPostInit)
        .Method("ForceUpdate", &Self::ForceUpdate);
}

void VehicleTrackData::ForceUpdate() {
    if (alwaysUpdate) Locate();
}

void VehicleTrackData::Locate() {
    const auto hits =
        TokensManager::Instance()->GetTokens(Owner().Position(), lastTokenHit.token, {}, true, branchesMask);
    // Off the road this empties the hit, and the return below leaves `trackBranch` and `trackPos`
    // at their last values.
    lastTokenHit = hits.empty() ? TokensManager::TokenHit() : hits.front();
    if (!IsOnToken() || !Token()->TrackBranch()) return;

    const Track& course = RacingManager::Course();
    trackBranch = Token()->TrackBranch();
    // `EvaluateAt` adds the offset back. With an offset of 12 on a lap of 1000, position 5 becomes
    // -7 and wraps to 993; evaluating 993 gives 1005, which wraps to 5.
    trackPos = course.Wrap(trackBranch->GetTrackPosition(Token(), Longitudinal()) - course.GetStartOffset());
}

TokensManager::TokenHit VehicleTrackData::CourseAt(float trackPosition, float trasversal) const {
    TokensManager::TokenHit hit;
    if (trackBranch)
        hit.token = RacingManager::Course().EvaluateAt(trackBranch, trackPosition, trasversal, branchesMask,
                                                       hit.position, hit.tangent);
    return hit;
}
