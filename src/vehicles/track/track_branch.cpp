/*
 * Keeps a row of tokens, each with the distance at which it begins, and turns track positions into
 * places and back. Distances inside the branch are unscaled; the start position and the length
 * scale come in only at the conversions.
 */
#include "vehicles/track/track_branch.h"

#include <algorithm>

#include "core/util/asserts.h"
#include "vehicles/track/token.h"

using engine::Ref;

namespace Qel::Racing {

void TrackBranch::SetLengthScale(float scale) {
    // Must not be zero, as the inverse is kept for `EvaluateAt`.
    lenScale = scale;
    invLenScale = 1 / scale;
}

const TrackBranch::BranchToken& TrackBranch::Entry(int index) const {
    if (index < 0 || index >= Count()) engine::Fail("a track branch of {} tokens has no token {}", Count(), index);
    return branchTokens[index];
}

Ref<Token> TrackBranch::operator[](int index) const {
    return Entry(index).token;
}

void TrackBranch::Clear() {
    length = 0;
    branchTokens.clear();
}

void TrackBranch::AddToken(Ref<Token> token) {
    // The count and the length are read before they grow, which gives the token its own index and
    // start.
    token->LinkToTrack(this, Count());
    branchTokens.push_back({token, length});
    length += token->Length();
}

Ref<Token> TrackBranch::EvaluateAt(float offset, float trasversal, Math::QelVector3& pos,
                                   Math::QelVector3& tang) const {
    const float along = (offset - startLength) * invLenScale;
    const auto after = std::ranges::lower_bound(branchTokens, along, {}, &BranchToken::startLength);
    // With starts of 0, 10 and 30 and `along` at 25, the search finds 30, and one step back is the
    // token from 10, at (25 - 10) / 20 = 0.75. The floor of 0 serves positions at or before the
    // first start.
    const BranchToken& entry = Entry(std::max(static_cast<int>(after - branchTokens.begin()) - 1, 0));
    const float longitudinal = engine::Clamp01((along - entry.startLength) / entry.token->Length());
    entry.token->TokenToWorld(longitudinal, trasversal, pos, tang);
    return entry.token;
}

float TrackBranch::GetTrackPosition(Ref<Token> token, float longitudinal) const {
    Core::Asserts::Assert(token->TrackBranch().Get() == this, "the token is on another branch");
    // The inverse of `EvaluateAt`: on a branch from 100 with scale 2, halfway along a token that
    // starts at 10 and is 20 long is 100 + 2 * (10 + 10) = 140.
    return startLength + lenScale * (Entry(token->TrackBranchIndex()).startLength + token->Length() * longitudinal);
}

int TrackBranch::CompareTo(const TrackBranch& other) const {
    return (startLength > other.startLength) - (startLength < other.startLength);
}

}  // namespace Qel::Racing
