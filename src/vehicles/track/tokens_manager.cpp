/*
 * Searches the network of linked tokens for those under a point. The start token is given or
 * looked up, the walk spreads from it along links in both directions, and each token reached is
 * tested for cover and then against the branch filter. The `GetToken` overloads take the first hit
 * of that same walk. The list gathered in `OnCreate` plays no part in it.
 */
#include "vehicles/track/tokens_manager.h"

#include <deque>
#include <unordered_set>

#include "core/level/level_root.h"
#include "core/objects/unique_instance.h"
#include "engine/engine.h"
#include "vehicles/track/track_branch.h"

using namespace engine;
using Qel::Math::QelVector3;
using Qel::Racing::TrackBranch;
using Registration = Qel::Core::UniqueInstance<TokensManager>;

ENGINE_TYPE(TokensManager);

namespace {

constexpr Name kCategory = "tokens";

Ref<Token> FindStart(QelVector3 worldPos, Ref<TrackBranch> branch) {
    // A given branch settles the matter: when it is empty there is no start, and the level is not
    // searched.
    if (branch) return branch->Count() > 0 ? (*branch)[0] : nullptr;
    const Ref<LevelRoot> level = LevelRoot::Instance();
    if (!level) return {};
    LevelRoot::Objects found = level->Query(Qel::Math::QelBounds(worldPos, QelVector3::zero), kCategory);
    // With nothing at the point itself, any object of the category will do, since the walk goes on
    // from there by links.
    if (found.empty()) found = level->Query(kCategory);
    return found.empty() ? nullptr : found.front()->GetComponent<Token>();
}

bool PassesFilter(const Token& token, Ref<TrackBranch> onlyBranch, int branchMask) {
    const Ref<TrackBranch> branch = token.TrackBranch();
    if (onlyBranch && branch != onlyBranch) return false;
    // A token on no branch passes whatever the mask, though not when one branch is asked for. A
    // branch mask of 6 meets 4 but not 1.
    return !branch || (branch->mask & branchMask) != 0;
}

}  // namespace

void TokensManager::Describe(TypeBuilder<TokensManager>& type) {
    type.Field("longitudinalExt", &TokensManager::longitudinalExt)
        .Field("trasversalExt", &TokensManager::trasversalExt);
}

Ref<TokensManager> TokensManager::Instance() {
    return Registration::Get();
}

void TokensManager::OnCreate() {
    Registration::Register(*this);
    tokens = FindComponents<Token>();
}

void TokensManager::OnDestroy() {
    Registration::Unregister(*this);
}

// Lengthwise a token spans 0 to 1, and crosswise -1 to 1. The margins are in these units, not in
// world distance: with 0.1 lengthwise, -0.05 counts and 1.2 does not.
bool TokensManager::Covers(const TokenHit& hit) const {
    return hit.longitudinal >= -longitudinalExt && hit.longitudinal <= 1 + longitudinalExt &&
           std::abs(hit.trasversal) <= 1 + trasversalExt;
}

std::vector<TokensManager::TokenHit> TokensManager::GetTokens(QelVector3 worldPos, Ref<Token> startToken,
                                                              Ref<TrackBranch> trackBranch, bool exitAtFirstHit,
                                                              int branchMask) const {
    std::deque<Ref<Token>> queue;
    std::unordered_set<int> seen;
    const auto enqueue = [&](Ref<Token> token) {
        // Tokens are marked when queued, not when visited, so one with two queued neighbours
        // enters once and a closed circuit still ends the walk.
        if (token && seen.insert(token->UniqueId()).second) queue.push_back(token);
    };

    std::vector<TokenHit> hits;
    for (enqueue(startToken ? startToken : FindStart(worldPos, trackBranch)); !queue.empty(); queue.pop_front()) {
        TokenHit hit;
        hit.token = queue.front();
        hit.token->WorldToToken(worldPos, hit.longitudinal, hit.trasversal);
        if (Covers(hit) && PassesFilter(*hit.token, trackBranch, branchMask)) {
            hit.token->TokenToWorld(hit.longitudinal, hit.trasversal, hit.position, hit.tangent);
            hits.push_back(hit);
            if (exitAtFirstHit) break;
        }
        // Links are followed from tokens that missed or were filtered out too, so the walk can
        // cross them to reach a hit further on.
        std::ranges::for_each(hit.token->nextLinks, enqueue);
        std::ranges::for_each(hit.token->prevLinks, enqueue);
    }
    return hits;
}

bool TokensManager::GetToken(QelVector3 worldPos, Ref<Token> startToken, Ref<TrackBranch> trackBranch,
                             TokenHit& hitInfo) const {
    const std::vector<TokenHit> hits = GetTokens(worldPos, startToken, trackBranch, true);
    // A miss overwrites whatever the caller had in `hitInfo`.
    hitInfo = hits.empty() ? TokenHit() : hits.front();
    return !hits.empty();
}

bool TokensManager::GetToken(QelVector3 worldPos, Ref<Token> startToken, TokenHit& hitInfo) const {
    return GetToken(worldPos, startToken, {}, hitInfo);
}

bool TokensManager::GetToken(QelVector3 worldPos, TokenHit& hitInfo) const {
    return GetToken(worldPos, {}, {}, hitInfo);
}
