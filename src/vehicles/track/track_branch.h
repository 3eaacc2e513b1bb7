#pragma once

#include <vector>

#include "core/math/qel_vector3.h"
#include "engine/scene/object.h"

class Token;

namespace Qel::Racing {

/// Tokens chained into one road, on which a track position is a distance. Whoever makes a branch owns it.
class TrackBranch : public engine::Object {
public:
    struct BranchToken {
        engine::Ref<Token> token;
        float startLength = 0;  ///< Of the branch before this token.
    };

    explicit TrackBranch(float startLength = 0) : startLength(startLength) {}
    std::string Path() const override { return "track branch"; }

    float Length() const { return length; }
    /// Track positions for each unit of length, by which a detour can span the stretch that it bypasses.
    float LengthScale() const { return lenScale; }
    void SetLengthScale(float scale);
    int Count() const { return static_cast<int>(branchTokens.size()); }
    /// Throws when there is no such token.
    engine::Ref<Token> operator[](int index) const;

    void Clear();
    /// A token may be added again, as a recycled one is; it then answers for its latest place.
    void AddToken(engine::Ref<Token> token);

    /// The place at a track position, held within the branch's ends. Throws when the branch is empty.
    engine::Ref<Token> EvaluateAt(float offset, float trasversal, Math::QelVector3& pos, Math::QelVector3& tang) const;
    float GetTrackPosition(engine::Ref<Token> token, float longitudinal) const;
    /// Negative, zero or positive, by where the two start.
    int CompareTo(const TrackBranch& other) const;

    float startLength = 0;  ///< The track position of its start.
    int mask = -1;          ///< For the filter of `TokensManager::GetTokens`.

private:
    const BranchToken& Entry(int index) const;

    float lenScale = 1, invLenScale = 1;
    float length = 0;
    std::vector<BranchToken> branchTokens;
};

}  // namespace Qel::Racing
