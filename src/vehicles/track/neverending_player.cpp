/*
 * Follows the car along the track token by token and derives its track position, session distance
 * and difficulty. Each frame, `OnAfterFrame` projects the car onto its current token, steps
 * forward while the car is past the end, then measures. `StepForward` moves within a branch and
 * turns to `TakeFork` at its last token. Outside a run `activeBranch` is null and the frame does
 * nothing.
 */
#include "vehicles/track/neverending_player.h"

#include "core/util/asserts.h"
#include "engine/engine.h"
#include "vehicles/track/neverending_block.h"
#include "vehicles/track/token.h"
#include "vehicles/track/track_graph.h"

using namespace engine;

ENGINE_TYPE(NeverendingPlayer);

namespace {

constexpr float kDifficultyPerMeter = 0.05f;

void SendToCamera(Name message) {
    if (const Ref<SceneObject> camera = FindWithTag("MainCamera")) camera->Send(message);
}

}  // namespace

void NeverendingPlayer::Describe(TypeBuilder<NeverendingPlayer>& type) {
    type.Method("OnTutorialEnd", &NeverendingPlayer::OnTutorialEnd).Method("OnDie", &NeverendingPlayer::OnDie);
}

int NeverendingPlayer::GetDifficultyValue() const {
    // 1300 metres give 65; from 2000 on, the clamp holds the value at 100.
    return Clamp(RoundToInt(sessionMeters * kDifficultyPerMeter), 0, NeverendingBlock::kTopDifficulty);
}

void NeverendingPlayer::StartRunning(Ref<BlocksBranch> firstBranch) {
    if (!firstBranch || !firstBranch->Head()) return;
    activeBranch = firstBranch;
    EnterBlock(firstBranch->Head());
    // The branch's earlier tokens belong to blocks that have been recycled, and may now stand ahead of the car.
    LocateOn(activeBlock->component->firstToken->TrackBranchIndex());
    if (const Ref<TrackCourse> tutorial = Tutorial()) tutorial->BeforeStartRunning();

    Owner().SetActiveWithChildren(true);
    // `NeverendingTutorial` notes the first block on this message, so the "OnBlockChanged" after
    // it does not count as a block passed.
    Owner().Send("OnStartRunning");
    Owner().Send("OnBlockChanged");
    LocateOn(lastTokenIndex);  // Those who heard may have moved the car.
    lastToken->TokenToWorld(tokenLongitudinal, tokenTrasversal, tokenPos, tokenTan);
    SendToCamera("OnStartRunning");
    SendToCamera("OnBlockChanged");
    died = false;
    sessionMeters = 0;
}

void NeverendingPlayer::EndRunning() {
    // Sent while branch and block are still set, so a listener can read where the run ended.
    // `died` keeps its value until the next start.
    Owner().Send("OnEndRunning");
    SendToCamera("OnEndRunning");
    activeBranch = nullptr;
    activeBlock = nullptr;
    startTrackPos = sessionMeters = trackPos = 0;
    tokenTrasversal = tokenLongitudinal = 0;
    lastTokenIndex = 0;
}

void NeverendingPlayer::OnAfterFrame() {
    if (!activeBranch) return;
    LocateOn(lastTokenIndex);
    // Above 1 the car is past the token's end. It may cross several tokens in one frame; where the
    // road ends, the last one stays current.
    while (tokenLongitudinal > 1) {
        if (!StepForward()) break;
        if (!activeBranch) return;  // Somebody ended the run on hearing of the step.
    }
    lastToken->TokenToWorld(tokenLongitudinal, tokenTrasversal, tokenPos, tokenTan);
    trackPos = activeBranch->trackBranch->GetTrackPosition(lastToken, tokenLongitudinal);

    const Ref<TrackCourse> tutorial = Tutorial();
    // After a death or during a tutorial the last value stays. With the start at 100, track
    // position 340 makes 240 metres.
    if (!died && !(tutorial && tutorial->IsActive())) sessionMeters = trackPos - startTrackPos;
}

void NeverendingPlayer::LocateOn(int tokenIndex) {
    lastToken = (*activeBranch->trackBranch)[tokenIndex];
    lastTokenIndex = tokenIndex;
    lastToken->WorldToToken(Owner().Position(), tokenLongitudinal, tokenTrasversal);
}

bool NeverendingPlayer::StepForward() {
    if (lastTokenIndex + 1 >= activeBranch->trackBranch->Count()) return TakeFork();
    LocateOn(lastTokenIndex + 1);

    // The block of a fork has no successor: the car goes on to the first block of the branch that it took.
    const Ref<BlockNode> next = activeBlock && activeBlock->next ? activeBlock->next : activeBranch->Head();
    if (next && next->component->firstToken == lastToken) {
        EnterBlock(next);
        Owner().Send("OnBlockChanged");
    }
    return true;
}

bool NeverendingPlayer::TakeFork() {
    if (activeBranch->links.empty()) return false;
    NeverendingBlock& block = *activeBranch->Tail()->component;
    for (int exit = 0; exit < block.ExitCount(); ++exit) {
        const Ref<BlocksBranch> branch = block.Exit(exit).branch;
        // `SelectBranch` is not asked about an exit without an open branch. After the turn
        // `activeBlock` stays the fork's block, until `StepForward` meets the first token of the
        // new branch's head.
        if (!branch || !SelectBranch(block, exit + 1)) continue;
        activeBranch = branch;
        LocateOn(0);
        Log("Choosed link #{}, Token {}", exit, lastToken->Owner().Name());
        Owner().Send("OnBranchChanged");
        return true;
    }
    return Qel::Core::Asserts::Assert(false, "the car took no exit of " + block.Path());
}

void NeverendingPlayer::EnterBlock(Ref<BlockNode> node) {
    activeBlock = node;
    // A copy as of entry: moving the block later leaves it unchanged.
    blockWorld = node->block->WorldMatrix();
}
