#pragma once

#include <vector>

#include "core/math/qel_bounds.h"
#include "core/math/qel_matrix4x4.h"
#include "engine/scene/component.h"

namespace engine {
class Mesh;
}

namespace Qel::Racing {
class TrackBranch;
}

/// One straight or circular piece of road. It starts at its object's origin and leaves along its z axis.
///
/// A place on it has a longitudinal coordinate, from 0 at the start to 1 at the end, and a transversal one, from -1 at
/// the left edge to +1 at the right. Values beyond those lie off the piece.
class Token : public engine::Component {
public:
    using QelVector3 = Qel::Math::QelVector3;
    enum class TokenType { Rect, Curve };

    Token();
    static void Describe(engine::TypeBuilder<Token>& type);

    void OnCreate() override { OnMove(); }
    /// Takes the object's pose anew. Until then, a token that was moved answers for its old place.
    void OnMove();
    /// Gives the object's `LevelObject`, if it has one, the bounds of the road.
    void OnInit();

    int UniqueId() const { return uniqueId; }
    /// The branch that it was appended to last, and its place there.
    engine::Ref<Qel::Racing::TrackBranch> TrackBranch() const { return trackBranch; }
    int TrackBranchIndex() const { return trackBranchIndex; }
    bool IsTrackToken() const { return trackBranchIndex != -1; }
    void LinkToTrack(engine::Ref<Qel::Racing::TrackBranch> branch, int index);

    /// Along the centre line. Setting it keeps a curve's radius.
    float Length() const;
    void SetLength(float length);
    /// Of a curve's circle.
    QelVector3 Center() const;

    void TokenToWorld(float longitudinal, float trasversal, QelVector3& pos, QelVector3& tang) const;
    QelVector3 PointAt(float longitudinal, float trasversal) const;
    void WorldToToken(QelVector3 worldPos, float& longitudinal, float& trasversal) const;
    /// The road as seen from above: the box is flat, at height 0.
    Qel::Math::QelBounds ComputeBounds() const;

    /// For tools: the road's surface in world coordinates. An empty `mesh` receives a new one.
    void CreateMesh(int numSegments, engine::Ref<engine::Mesh>& mesh, bool append);
    /// For tools: a floor and two walls for each segment, as children that replace those with a box collider.
    void CreateBoxColliders(int numSegments, float trasversalOffset, float wallsHeight, float depth);

    TokenType type = TokenType::Rect;
    float lengthOrRadius = 0;
    float width = 0;
    float arcAngle = 0;                                    ///< Degrees.
    float curveDir = 1;                                    ///< +1 bends to the left, -1 to the right.
    std::vector<engine::Ref<Token>> prevLinks, nextLinks;  ///< Several next links make a fork.

private:
    int uniqueId;
    Qel::Math::QelMatrix4x4 matWorld, matInvWorld;
    engine::Ref<Qel::Racing::TrackBranch> trackBranch;
    int trackBranchIndex = -1;
};
