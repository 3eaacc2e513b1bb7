#pragma once

#include <list>

#include "vehicles/track/neverending_block.h"
#include "vehicles/track/track_graph.h"

class NeverendingPlayer;

/// Lays an endless road: pooled blocks are added ahead of the car and taken away behind it, at most one of each a
/// frame. The next block is drawn from those that have waited longest. Early in a session, a stretch of easy "relax"
/// blocks comes now and then.
///
/// A block's object hears the broadcast "OnMove" once it is placed, and "OnPopFromTrack" when it leaves. A subclass
/// supplies the blocks, and says when a run starts.
class TrackBuilder : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TrackBuilder>& type);

    void OnFrame() override;
    /// Stops the car's locator, and takes every block off the track.
    void OnGameover();
    /// Sets the time of the next relax stretch anew.
    void OnTutorialEnd() { ScheduleRelax(); }

    /// The oldest one. Empty outside a run.
    engine::Ref<BlocksBranch> FirstBranch() const;
    bool IsRelaxing() const { return relaxRailsLength > 0; }

    /// Joins `newBlock` to that exit of `prevBlock`, or stands it at the origin, and appends its tokens to the branch.
    virtual NeverendingBlock::Forks PlaceBlock(Qel::Racing::TrackBranch& activeBranch,
                                               engine::Ref<NeverendingBlock> prevBlock, NeverendingBlock& newBlock,
                                               int nextLinkIndex);
    /// When no block suits, it is any that `IsOnOffer`. Throws when none is.
    virtual int GetRandomBlockId(int openBranchIndex, int nextLinkIndex);

    engine::Ref<NeverendingPlayer> controller;             ///< Of the car that the road follows.
    int randomSetSize = 5;                                 ///< How many candidates a draw has.
    float minDistance = 25;                                ///< How much road there is ahead of the car,
    float distForDeletion = 10;                            ///< and behind it, at the least.
    float relaxDeltaTimeMin = 35, relaxDeltaTimeMax = 45;  ///< Seconds from one relax stretch to the next.
    float noRelaxAfterMeters = 2000;

protected:
    /// Gives the template the next id, and makes its first copies. Call `ShuffleBlocks` after the last.
    void AddBlock(NeverendingBlock& blockTemplate, int lightmapsOffset = 0);
    void ShuffleBlocks();
    int BlockCount() const { return static_cast<int>(stock.size()); }
    /// An inactive copy at the root of the scene, which is released and destroyed with all the others.
    engine::Ref<NeverendingBlock> CreateInstance(const NeverendingBlock& blockTemplate, int lightmapsOffset);
    void DestroyInstances();
    /// Lays the first two blocks, and starts `controller` on them.
    void StartTrack();

    virtual bool IsOnOffer(int /*id*/) const { return true; }
    /// The copy to place after a draw of `id`, which is not `used` yet.
    virtual engine::Ref<NeverendingBlock> TakeBlock(int id, bool startsBranch);
    virtual int ChooseLayer(const NeverendingBlock& block) const;
    virtual void OnBlockPushed(BlockNode& /*node*/) {}
    virtual bool MayRelax() const { return true; }

private:
    /// What a timer or a length holds while it is not running.
    static constexpr float kOff = -1;

    struct Stock {
        engine::Ref<NeverendingBlock> blockTemplate;
        int lightmapsOffset = 0;
        std::vector<engine::Ref<NeverendingBlock>> copies;
    };

    bool Suits(int id, int difficulty, const NeverendingBlockLink* link) const;
    void PushBlock(int openBranchIndex, int nextLinkIndex);
    void Fork(int openBranchIndex, NeverendingBlock::Forks forks);
    void PopBlock(BlocksBranch& branch);
    void RemoveBranch(BlocksBranch& branch);
    void ClearTrack();
    void PopPassedBlock();
    void ClearUnlinkedBranches();
    void ExtendOpenBranches();
    void UpdateRelax();
    void ScheduleRelax();

    std::vector<Stock> stock;  ///< By id.
    std::vector<engine::Ref<NeverendingBlock>> instances;
    std::list<int> blockIdsLRU;  ///< The longest unused first. An id is there once for each unit of its weight.
    std::vector<std::unique_ptr<BlocksBranch>> branches;
    std::vector<OpenBranch> openBranches;
    bool gameStarted = false;
    float nextRelaxTime = kOff;     ///< On the master clock.
    float relaxRailsLength = kOff;  ///< What is left of the stretch.
};
