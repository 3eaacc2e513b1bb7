#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "vehicles/track/track_branch.h"

class NeverendingBlock;
struct BlocksBranch;

/// Where a block is entered or left.
class NeverendingBlockLink : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<NeverendingBlockLink>& type);

    /// Whether a block of that template may follow this exit. A white list, if there is one, alone decides.
    bool Admits(const NeverendingBlock& block) const;
    void OnPopFromTrack() { branch = nullptr; }

    std::vector<engine::Ref<NeverendingBlock>> blackList, whiteList;
    engine::Ref<Token> firstBranchToken;  ///< At a fork: the first token on the way to this exit,
    engine::Ref<BlocksBranch> branch;     ///< and the branch that the builder opened for it.
};

/// A ready-made piece of the endless road: tokens to drive on, links to join it by, and scenery in layers of which
/// one shows at a time.
class NeverendingBlock : public engine::Component {
public:
    /// Weights of 1, 3, 5, 7 and 9 in the draw.
    enum class Frequency { Lowest, Low, Medium, High, Highest };
    /// 1, 2 or 3 copies made in advance.
    enum class CacheSize { Small, Medium, Big };
    using Forks = std::vector<std::unique_ptr<Qel::Racing::TrackBranch>>;

    struct Layer {
        static void Describe(engine::TypeBuilder<Layer>& type);
        /// Shown in relax stretches, and only there.
        bool IsRelax() const { return name.find("Relax") != std::string::npos; }

        std::string name = "Layer";
        float perc = 0;
        int diffMin = 1, diffMax = 100;  ///< Both included. A run starts at difficulty 0.
    };

    static constexpr int kNoLayer = -1;
    static constexpr int kTopDifficulty = 100;

    static void Describe(engine::TypeBuilder<NeverendingBlock>& type);

    void OnCreate() override;
    void OnMove() { toDelete = false; }

    int ExitCount() const { return static_cast<int>(links.size()) - 1; }
    /// From 0. Throws when there is no such exit.
    NeverendingBlockLink& Exit(int index) const;

    /// Appends the tokens up to a fork, and gives a new branch for each way on from there.
    virtual Forks AddToBranch(Qel::Racing::TrackBranch& startBranch);
    /// The track position at which that exit lies, as of the last `AddToBranch`.
    float GetEndTrackPosition(int nextLinkIndex) const;
    float GetMaxEndTrackPosition() const;

    const std::vector<Layer>& Layers() const { return layers; }
    int GetDifficultyMin() const;
    int GetDifficultyMax() const;
    bool IsDifficultyInRange(int index, int difficulty) const;
    /// Whether any layer but a relax layer covers it.
    bool IsDifficultyInRange(int difficulty) const;

    std::vector<engine::Ref<NeverendingBlockLink>> links;  ///< The entry, then the exits.
    engine::Ref<Token> firstToken;
    Frequency frequency = Frequency::Lowest;
    CacheSize cacheSize = CacheSize::Small;
    bool excludeFromRelax = false;
    std::vector<Layer> layers;

    // Kept by the builder
    bool used = false;      ///< On the track, or about to be.
    int id = -1;            ///< Shared by a template and its copies.
    bool toDelete = false;  ///< Left behind.
    int activeLayer = kNoLayer;

private:
    std::vector<float> endTrackPositions;
};

/// Scenery that shows, and collides, only in some of a block's layers. It is a direct child of the block.
class NeverendingObject : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<NeverendingObject>& type);

    /// Between the messages "ObjectOnMoveBefore" and "ObjectOnMoveAfter" to its own object.
    void OnMove();

    int layersMask = 0;  ///< Bit i stands for the block's layer i.
};
