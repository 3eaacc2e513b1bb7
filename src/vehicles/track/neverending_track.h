#pragma once

#include "vehicles/track/neverending_player.h"
#include "vehicles/track/track_builder.h"

/// A scripted opening for a `NeverendingTrack`: sequences of blocks that are laid first, in order, until the player has
/// once driven through them all. After a game over, the road starts with the sequence that the player was in. It sits
/// beside the `NeverendingPlayer`.
///
/// Its object hears "OnSequenceStart" and "OnSequenceEnd" with the sequence's index, "OnTutorialSequenceDone",
/// "OnTutorialEnd" and "OnTutorialActive"; the builder's object hears "OnAllSequencesPlaced" and "OnTutorialEnd". The
/// scene has to supply a receiver for "OnTutorialActive" and for "OnAllSequencesPlaced".
class NeverendingTutorial : public TrackCourse {
public:
    struct TutorialBlock {
        static void Describe(engine::TypeBuilder<TutorialBlock>& type);

        int blockId = 0, blockLayer = 0;
        engine::Ref<BlockNode> blockNode;  ///< From when it is laid until the player has passed it.
    };

    struct TutorialSequence {
        static void Describe(engine::TypeBuilder<TutorialSequence>& type);

        std::vector<TutorialBlock> blocks;
    };

    static void Describe(engine::TypeBuilder<NeverendingTutorial>& type);

    void OnCreate() override;
    void OnFrame() override;

    bool IsActive() const override { return isActive; }
    /// Stored for later launches. Switching it on starts it over.
    void SetIsActive(bool value);

    // For the builder

    bool AllSequencesPlaced() const { return toPlace.sequence >= std::ssize(sequences); }
    /// The next to lay.
    const TutorialBlock& GetTutorialBlock() const { return sequences.at(toPlace.sequence).blocks.at(toPlace.block); }
    /// Says that it is laid, and goes on to the next.
    void SetTutorialBlockNode(BlockNode& node);
    void NextBlock();

    // Following the player

    void OnStartRunning() { prevBlock = controller->ActiveBlock(); }
    void OnBlockChanged();
    /// The player has passed a block.
    void UpdateCourse();
    void OnGameover();
    void OnTutorialEnd();
    /// Restarts the level.
    void onFadeOutCompleted();

    std::vector<TutorialSequence> sequences;

private:
    struct Cursor {
        int sequence = 0, block = 0;
    };

    /// True when that ends a sequence.
    bool Advance(Cursor& cursor) const;
    void AnnounceOnce(float& trackPos, engine::Name message);

    bool isActive = true;
    engine::Ref<NeverendingPlayer> controller;
    engine::Ref<BlockNode> prevBlock;
    Cursor toPlace, toDrive;
    float seqStartTrackPos = -1, seqEndTrackPos = -1;
};

/// The plain endless road: one list of blocks with no ambients, and a `NeverendingTutorial` first if its `controller`
/// has one. There is one.
class NeverendingTrack : public TrackBuilder {
public:
    using BlockNode = ::BlockNode;

    static void Describe(engine::TypeBuilder<NeverendingTrack>& type);
    static engine::Ref<NeverendingTrack> Instance();

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

    /// From its first frame on.
    void OnStartGame() { StartTrack(); }
    int GetRandomBlockId(int openBranchIndex, int nextLinkIndex) override;

    std::vector<engine::Ref<NeverendingBlock>> blocks;  ///< Templates. A block's id is its index.

private:
    int ChooseLayer(const NeverendingBlock& block) const override;
    void OnBlockPushed(BlockNode& node) override;
    bool MayRelax() const override { return !InTutorial(); }
    bool InTutorial() const { return ctrlTutorial && ctrlTutorial->IsActive(); }
    bool LaysTutorial() const { return InTutorial() && !ctrlTutorial->AllSequencesPlaced(); }

    engine::Ref<NeverendingTutorial> ctrlTutorial;
};
