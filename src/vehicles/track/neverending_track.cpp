/*
 * Runs an endless road from one list of blocks, with a scripted tutorial that can fix the first
 * blocks and their layers. The tutorial keeps two cursors into its sequences: `toPlace` moves as
 * blocks are laid, `toDrive` as the player leaves them. While `LaysTutorial` holds,
 * `GetRandomBlockId` and `ChooseLayer` read the block at `toPlace`, and `OnBlockPushed` moves that
 * cursor on, so it has to come after both.
 */
#include "vehicles/track/neverending_track.h"

#include "core/level/level_root.h"
#include "core/objects/unique_instance.h"
#include "engine/engine.h"
#include "engine/platform/preferences.h"

using namespace engine;
using Registration = Qel::Core::UniqueInstance<NeverendingTrack>;

ENGINE_TYPE(NeverendingTutorial);
ENGINE_TYPE(NeverendingTrack);

namespace {

constexpr std::string_view kActiveKey = "tutorialActive";
/// A sequence is announced this far before the ends of its first and its last block.
constexpr float kAnnouncementLead = 6;

void SendToBuilder(Name message) {
    NeverendingTrack::Instance()->Owner().Send(message, {}, Receiver::Required);
}

}  // namespace

void NeverendingTutorial::TutorialBlock::Describe(TypeBuilder<TutorialBlock>& type) {
    type.Field("blockId", &TutorialBlock::blockId).Field("blockLayer", &TutorialBlock::blockLayer);
}

void NeverendingTutorial::TutorialSequence::Describe(TypeBuilder<TutorialSequence>& type) {
    type.Field("blocks", &TutorialSequence::blocks);
}

void NeverendingTutorial::Describe(TypeBuilder<NeverendingTutorial>& type) {
    using Self = NeverendingTutorial;
    type.Field("sequences", &Self::sequences)
        .Method("OnStartRunning", &Self::OnStartRunning)
        .Method("OnBlockChanged", &Self::OnBlockChanged)
        .Method("OnRailChanged", &Self::OnBlockChanged)
        .Method("OnGameover", &Self::OnGameover)
        .Method("OnTutorialEnd", &Self::OnTutorialEnd)
        .Method("onFadeOutCompleted", &Self::onFadeOutCompleted)
        .Method("OnTutorialSequenceDone", [](Self&) { Log("OnTutorialSequenceDone"); })
        .Method("OnSequenceStart", [](Self&, int sequence) { Log("OnSequenceStart({})", sequence); })
        .Method("OnSequenceEnd", [](Self&, int sequence) { Log("OnSequenceEnd({})", sequence); });
}

void NeverendingTutorial::OnCreate() {
    // A missing preference counts as 1, so the tutorial runs at first launch; without sequences it
    // starts switched off.
    isActive = Preferences().GetInt(kActiveKey, 1) == 1 && !sequences.empty();
    controller = GetComponent<NeverendingPlayer>();
}

void NeverendingTutorial::SetIsActive(bool value) {
    Preferences().SetInt(kActiveKey, value ? 1 : 0);
    // The preference is written even when nothing changes, but the message goes out on a change
    // alone.
    if (std::exchange(isActive, value) == value) return;
    if (isActive) toPlace = toDrive = {};
    Owner().Send("OnTutorialActive", isActive, Receiver::Required);
}

bool NeverendingTutorial::Advance(Cursor& cursor) const {
    // With three blocks in sequence 0, the cursor goes from {0, 1} to {0, 2}, then to {1, 0} with
    // true. After the last sequence it rests one past the end, which is the sign that all are
    // done.
    if (++cursor.block < std::ssize(sequences.at(cursor.sequence).blocks)) return false;
    cursor = {cursor.sequence + 1, 0};
    return true;
}

void NeverendingTutorial::SetTutorialBlockNode(BlockNode& node) {
    std::vector<TutorialBlock>& blocks = sequences.at(toPlace.sequence).blocks;
    blocks.at(toPlace.block).blockNode = node;
    // With the block's furthest exit at 120, the announcement is due at 114. In a sequence of one
    // block, start and end share that position. `NextBlock` comes last, because the steps before
    // it need the cursor on this block.
    const float nearItsEnd = node.component->GetMaxEndTrackPosition() - kAnnouncementLead;
    if (toPlace.block == 0) seqStartTrackPos = nearItsEnd;
    if (toPlace.block == std::ssize(blocks) - 1) seqEndTrackPos = nearItsEnd;
    NextBlock();
}

void NeverendingTutorial::NextBlock() {
    // Keeps later calls from sending "OnAllSequencesPlaced" again.
    if (AllSequencesPlaced()) return;
    Advance(toPlace);
    if (AllSequencesPlaced()) SendToBuilder("OnAllSequencesPlaced");
}

void NeverendingTutorial::OnBlockChanged() {
    if (!isActive || controller->ActiveBlock() == prevBlock) return;
    if (!controller->IsDied()) UpdateCourse();
    // Set last, because `UpdateCourse` compares the block just left with the one laid for it.
    // After a death the course stands still, but the block is noted all the same.
    prevBlock = controller->ActiveBlock();
}

void NeverendingTutorial::UpdateCourse() {
    if (toDrive.sequence >= std::ssize(sequences)) return;
    Log("ctrlSequenceIndex: {}, ctrlBlockIndex: {}", toDrive.sequence, toDrive.block);
    const Ref<BlockNode> expected =
        std::exchange(sequences[toDrive.sequence].blocks.at(toDrive.block).blockNode, nullptr);
    Qel::Core::Asserts::Assert(prevBlock == expected, "the player left a block that is not the tutorial's");
    if (!Advance(toDrive)) return;
    Owner().Send("OnTutorialSequenceDone");
    if (toDrive.sequence < std::ssize(sequences)) return;
    // Reaches this component, which switches itself off, and the player beside it, which counts
    // the session's distance from here.
    Owner().Send("OnTutorialEnd");
    SendToBuilder("OnTutorialEnd");
}

void NeverendingTutorial::OnFrame() {
    if (!isActive) return;
    AnnounceOnce(seqStartTrackPos, "OnSequenceStart");
    AnnounceOnce(seqEndTrackPos, "OnSequenceEnd");
}

void NeverendingTutorial::AnnounceOnce(float& trackPos, Name message) {
    // Zero or less means that nothing is due; -1 marks a position as announced.
    if (trackPos <= 0 || controller->TrackPos() < trackPos) return;
    trackPos = -1;
    Owner().Send(message, toDrive.sequence);
}

void NeverendingTutorial::OnGameover() {
    // What was laid ahead is to be laid again: with `toPlace` at {2, 1} and `toDrive` at {1, 3},
    // both go to {1, 0}.
    if (isActive) toPlace = toDrive = {toDrive.sequence, 0};
}

void NeverendingTutorial::OnTutorialEnd() {
    Log("OnTutorialEnd");
    SetIsActive(false);
}

void NeverendingTutorial::onFadeOutCompleted() {
    // Game over goes first, so that the cursors are rewound before the track starts again.
    LevelRoot::Broadcast("OnGameover");
    LevelRoot::Broadcast("OnStartGame");
}

void NeverendingTrack::Describe(TypeBuilder<NeverendingTrack>& type) {
    using Self = NeverendingTrack;
    type.Base<TrackBuilder>().Field("blocks", &Self::blocks).Method("OnStartGame", &Self::OnStartGame);
}

Ref<NeverendingTrack> NeverendingTrack::Instance() {
    return Registration::Get();
}

void NeverendingTrack::OnCreate() {
    Registration::Register(*this);
    if (controller) ctrlTutorial = controller->GetComponent<NeverendingTutorial>();
}

void NeverendingTrack::OnFirstFrame() {
    // Added in list order, since a tutorial's `blockId` counts on ids that match the index.
    for (const Ref<NeverendingBlock>& block : blocks) AddBlock(*block);
    ShuffleBlocks();
}

void NeverendingTrack::OnDestroy() {
    Registration::Unregister(*this);
}

int NeverendingTrack::GetRandomBlockId(int openBranchIndex, int nextLinkIndex) {
    if (!LaysTutorial()) return TrackBuilder::GetRandomBlockId(openBranchIndex, nextLinkIndex);
    const int id = ctrlTutorial->GetTutorialBlock().blockId;
    if (id < 0 || id >= BlockCount()) Fail("{} asks for block {}, which {} lacks", ctrlTutorial->Path(), id, Path());
    return id;
}

int NeverendingTrack::ChooseLayer(const NeverendingBlock& block) const {
    return LaysTutorial() ? ctrlTutorial->GetTutorialBlock().blockLayer : TrackBuilder::ChooseLayer(block);
}

void NeverendingTrack::OnBlockPushed(BlockNode& node) {
    if (LaysTutorial()) ctrlTutorial->SetTutorialBlockNode(node);
}
