#pragma once

#include <vector>

#include "vehicles/track/tokens_manager.h"
#include "vehicles/track/track_branch.h"

/// One stretch of a race course, without a fork inside it. It is a direct child of its `Track`.
class BranchNode : public engine::Component {
public:
    using Links = std::vector<engine::Ref<BranchNode>>;

    static void Describe(engine::TypeBuilder<BranchNode>& type);

    void OnCreate() override;
    /// Finds its neighbours, once every node has been created.
    void Initialize();

    Qel::Racing::TrackBranch& Branch() { return branch; }
    /// A dead end.
    bool NoThrough() const { return noThrough; }
    /// It closes on itself.
    bool Loop() const { return loop; }
    const Links& PrevLinks() const { return prevLinks; }
    const Links& NextLinks() const { return nextLinks; }

    int mask = -1;  ///< A bit for each kind of vehicle that may use it.
    engine::Ref<Token> startToken, endToken;

private:
    Links NodesOf(const std::vector<engine::Ref<Token>>& tokens) const;

    Qel::Racing::TrackBranch branch;
    bool noThrough = false, loop = false;
    Links prevLinks, nextLinks;
};

/// A race course: a graph of branches, in which the ways on from a fork span the same track positions. A track position
/// counts from the first start, which has to lie on the first token of its branch.
class Track : public engine::Component {
public:
    using QelVector3 = Qel::Math::QelVector3;
    using TrackBranch = Qel::Racing::TrackBranch;

    static void Describe(engine::TypeBuilder<Track>& type);

    void OnCreate() override { nodes = Owner().GetComponentsInChildren<BranchNode>(); }
    /// Links and measures the branches. Throws when a start is not on one.
    void Build();

    float Length() const { return maxLength; }
    float GetStartOffset(int index = 0) const { return starts.at(index).offset; }
    engine::Ref<TrackBranch> GetRootBranch(int index = 0) const { return starts.at(index).branch; }
    /// Empty for a branch of some other course.
    engine::Ref<BranchNode> GetNodeFromBranch(engine::Ref<TrackBranch> branch) const;
    /// Searches outward from `firstBranch`, through the branches that `mask` admits. A position up to a lap off either
    /// end wraps round. Where none covers it, the token is empty and the vectors are zero.
    engine::Ref<Token> EvaluateAt(engine::Ref<TrackBranch> firstBranch, float trackPos, float trasversal, int mask,
                                  QelVector3& pos, QelVector3& tang) const;
    /// Into 0 to `Length()`, from at most a lap away.
    float Wrap(float trackPos) const;

    std::vector<engine::Ref<engine::SceneObject>> startTransforms;

private:
    struct Start {
        engine::Ref<TrackBranch> branch;
        float alongToken = 0, offset = 0;
    };

    Start FindStart(const engine::SceneObject& place) const;
    void MeasureFrom(BranchNode& root);

    BranchNode::Links nodes;
    std::vector<Start> starts;
    float maxLength = 0;
};

/// Keeps track of where on the race course its vehicle is.
class VehicleTrackData : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<VehicleTrackData>& type);

    void OnPostInit() { Locate(); }
    void OnFrame() override { ForceUpdate(); }
    /// Does nothing without `alwaysUpdate`.
    void ForceUpdate();

    /// These two keep their values while the vehicle is off the road.
    engine::Ref<Qel::Racing::TrackBranch> TrackBranch() const { return trackBranch; }
    float TrackPosition() const { return trackPos; }
    bool IsOnTrack() const { return bool(trackBranch); }

    bool IsOnToken() const { return bool(lastTokenHit.token); }
    engine::Ref<::Token> Token() const { return lastTokenHit.token; }
    float Longitudinal() const { return lastTokenHit.longitudinal; }
    float Trasversal() const { return lastTokenHit.trasversal; }
    engine::Vec3 TokenPosition() const { return lastTokenHit.position; }
    engine::Vec3 TokenTangent() const { return lastTokenHit.tangent; }

    /// The course as this vehicle may drive it. The token is empty when it has never been on the course.
    TokensManager::TokenHit CourseAt(float trackPosition, float trasversal) const;

    int branchesMask = -1;
    bool alwaysUpdate = true;

private:
    void Locate();

    engine::Ref<Qel::Racing::TrackBranch> trackBranch;
    float trackPos = 0;
    TokensManager::TokenHit lastTokenHit;
};
