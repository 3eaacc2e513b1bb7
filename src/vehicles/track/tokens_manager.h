#pragma once

#include <vector>

#include "vehicles/track/token.h"

/// Finds the tokens under a place in the world, by walking their links. A scene has one.
class TokensManager : public engine::Component {
public:
    using QelVector3 = Qel::Math::QelVector3;

    struct TokenHit {
        engine::Ref<Token> token;
        QelVector3 position, tangent;
        float longitudinal = 0, trasversal = 0;
    };

    static void Describe(engine::TypeBuilder<TokensManager>& type);
    static engine::Ref<TokensManager> Instance();

    void OnCreate() override;
    void OnDestroy() override;

    /// Those that the scenes held when the manager was created.
    const std::vector<engine::Ref<Token>>& Tokens() const { return tokens; }

    /// The hits, nearest to `startToken` by links first. With no start, the walk begins at the branch's first token,
    /// or else at a level object of the category "tokens". A branch, when given, is the only one that counts.
    std::vector<TokenHit> GetTokens(QelVector3 worldPos, engine::Ref<Token> startToken = {},
                                    engine::Ref<Qel::Racing::TrackBranch> trackBranch = {}, bool exitAtFirstHit = false,
                                    int branchMask = -1) const;
    /// The first of those hits; false, with an empty hit, when there is none.
    bool GetToken(QelVector3 worldPos, engine::Ref<Token> startToken, engine::Ref<Qel::Racing::TrackBranch> trackBranch,
                  TokenHit& hitInfo) const;
    bool GetToken(QelVector3 worldPos, engine::Ref<Token> startToken, TokenHit& hitInfo) const;
    bool GetToken(QelVector3 worldPos, TokenHit& hitInfo) const;

    /// How far off a token a place still counts, in its coordinates.
    float longitudinalExt = Qel::Math::QelMath::Epsilon, trasversalExt = Qel::Math::QelMath::Epsilon;

private:
    bool Covers(const TokenHit& hit) const;

    std::vector<engine::Ref<Token>> tokens;
};
