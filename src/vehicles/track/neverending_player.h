#pragma once

#include <algorithm>

#include "core/math/qel_matrix4x4.h"
#include "engine/scene/component.h"

class NeverendingBlock;
class Token;
struct BlockNode;
struct BlocksBranch;

/// The base of a scripted course, such as a tutorial, that sits beside a `NeverendingPlayer`.
class TrackCourse : public engine::Component {
public:
    /// While it is, the session's distance stands still.
    virtual bool IsActive() const = 0;
    virtual void BeforeStartRunning() {}
};

/// Keeps track of where on the endless road its car is. It only ever looks forward from where the car was.
///
/// It sends its object "OnStartRunning", "OnBlockChanged", "OnBranchChanged" and "OnEndRunning"; the main camera hears
/// of the start and the end too.
class NeverendingPlayer : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<NeverendingPlayer>& type);

    void OnAfterFrame() override;

    /// Activates the car, and looks for it from the branch's oldest block on. Does nothing without such a block.
    virtual void StartRunning(engine::Ref<BlocksBranch> firstBranch);
    void EndRunning();
    /// From 0 to 100: one for every 20 metres of the session.
    virtual int GetDifficultyValue() const;
    /// Asked at a fork for one link after the other, from 1, until it agrees.
    virtual bool SelectBranch(NeverendingBlock& /*block*/, int /*linkIndex*/) { return true; }

    /// The session's distance counts from here.
    void OnTutorialEnd() { startTrackPos = trackPos; }
    void OnDie() { died = true; }

    /// The distance from the start of the first block.
    float TrackPos() const { return trackPos; }
    float StartTrackPos() const { return startTrackPos; }
    float Meters() const { return std::max(trackPos - startTrackPos, 0.0f); }
    float SessionMeters() const { return sessionMeters; }
    bool IsDied() const { return died; }

    Qel::Math::QelVector3 TokenPosition() const { return tokenPos; }
    Qel::Math::QelVector3 TokenTangent() const { return tokenTan; }
    float TokenTrasversal() const { return tokenTrasversal; }
    float TokenLongitudinal() const { return tokenLongitudinal; }
    int LastTokenIndex() const { return lastTokenIndex; }

    engine::Ref<BlocksBranch> ActiveBranch() const { return activeBranch; }
    engine::Ref<BlockNode> ActiveBlock() const { return activeBlock; }
    const Qel::Math::QelMatrix4x4& BlockWorld() const { return blockWorld; }
    engine::Ref<TrackCourse> Tutorial() const { return GetComponent<TrackCourse>(); }

    engine::Ref<Token> lastToken;  ///< The one under the car. Empty until the first start.

private:
    void LocateOn(int tokenIndex);
    /// These two are false where the road ends.
    bool StepForward();
    bool TakeFork();
    void EnterBlock(engine::Ref<BlockNode> node);

    float tokenLongitudinal = 0, tokenTrasversal = 0;
    int lastTokenIndex = 0;
    float trackPos = 0, startTrackPos = 0, sessionMeters = 0;
    Qel::Math::QelVector3 tokenPos, tokenTan;
    engine::Ref<BlocksBranch> activeBranch;
    engine::Ref<BlockNode> activeBlock;
    Qel::Math::QelMatrix4x4 blockWorld;
    bool died = false;
};
