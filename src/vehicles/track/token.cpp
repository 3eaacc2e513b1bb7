/*
 * Converts between world positions and a road piece's own coordinates, and derives its bounds,
 * mesh and colliders from that. TokenToWorld is the base: PointAt wraps it, and the three builders
 * sample the road through PointAt. All of them work from matrices cached by OnMove, so after the
 * object moves, OnMove has to run before they are used; CreateMesh calls it itself. Curves are
 * handled as a rotation about a centre, with `curveDir` setting the side and the signs.
 */
#include "vehicles/track/token.h"

#include "core/level/level_object.h"
#include "core/util/asserts.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "vehicles/track/track_branch.h"

using namespace engine;
using Qel::Math::QelBounds;
using Qel::Math::QelVector3;

ENGINE_TYPE(Token);
ENGINE_ENUM(Token::TokenType, Rect, Curve);

namespace {

constexpr float kQuarterTurnDegrees = 90;
/// By which the boxes of one segment reach into the next, so that no wheel finds a crack.
constexpr float kBoxOverlap = 0.2f;

struct TokenIds {
    int next = 0;
};

Vec3 Flat(Vec3 vector) {
    return {vector.x, 0, vector.z};
}

void AddBox(SceneObject& parent, std::string name, Vec3 position, Vec3 along, Vec3 size) {
    const Ref<SceneObject> box = CreateObject(std::move(name), parent);
    box->SetPose(position, FromToRotation(kForward, along));
    box->AddComponent<BoxCollider>()->size = size;
}

}  // namespace

Token::Token() : uniqueId(Shared<TokenIds>().next++) {}

void Token::Describe(TypeBuilder<Token>& type) {
    type.Field("type", &Token::type)
        .Field("lengthOrRadius", &Token::lengthOrRadius)
        .Field("width", &Token::width)
        .Field("arcAngle", &Token::arcAngle)
        .Field("curveDir", &Token::curveDir)
        .Field("prevLinks", &Token::prevLinks)
        .Field("nextLinks", &Token::nextLinks)
        .Method("OnMove", &Token::OnMove)
        .Method("OnInit", &Token::OnInit);
}

void Token::OnMove() {
    matWorld = Owner().WorldMatrix();
    matInvWorld = matWorld.inverseFast();
}

void Token::OnInit() {
    if (const Ref<LevelObject> levelObject = GetComponent<LevelObject>()) levelObject->SetBounds(ComputeBounds());
}

void Token::LinkToTrack(Ref<Qel::Racing::TrackBranch> branch, int index) {
    trackBranch = branch;
    trackBranchIndex = index;
}

float Token::Length() const {
    // A curve of 90 degrees with a radius of 10 is about 15.7 long.
    return type == TokenType::Rect ? lengthOrRadius : arcAngle * kDegreesToRadians * lengthOrRadius;
}

void Token::SetLength(float length) {
    if (type == TokenType::Rect) {
        lengthOrRadius = length;
    } else {
        // The inverse of Length: 31.4 on a radius of 10 becomes about 180 degrees. The radius must
        // not be 0.
        arcAngle = length / (lengthOrRadius * kDegreesToRadians);
    }
}

QelVector3 Token::Center() const {
    Qel::Core::Asserts::Assert(type == TokenType::Curve, "a straight token has no centre");
    // The centre lies on the side the road bends to: along negative x for a left bend, positive x
    // for a right one.
    return matWorld.position() - matWorld.xAxis() * (lengthOrRadius * curveDir);
}

void Token::TokenToWorld(float longitudinal, float trasversal, QelVector3& pos, QelVector3& tang) const {
    const float side = width * trasversal / 2;
    if (type == TokenType::Rect) {
        pos = matWorld.MultiplyPoint3x4(side, 0, lengthOrRadius * longitudinal);
        tang = matWorld.zAxis();
        return;
    }
    // Turns the start point about the centre, then shifts back so that the origin is the start.
    // With radius 10, 90 degrees and a left bend, the end lies at local (-10, 0, 10), heading
    // along negative x.
    const Quat turn = AngleAxis(-arcAngle * curveDir * longitudinal, kUp);
    const Vec3 fromCentre = kRight * (curveDir * lengthOrRadius);
    pos = matWorld.MultiplyPoint3x4(Vec3(turn * (fromCentre + kRight * side) - fromCentre));
    tang = matWorld.MultiplyVector(Vec3(turn * kForward));
}

QelVector3 Token::PointAt(float longitudinal, float trasversal) const {
    QelVector3 pos, tang;
    TokenToWorld(longitudinal, trasversal, pos, tang);
    return pos;
}

void Token::WorldToToken(QelVector3 worldPos, float& longitudinal, float& trasversal) const {
    if (type == TokenType::Rect) {
        const QelVector3 local = matInvWorld.MultiplyPoint3x4(worldPos);
        // Height is ignored, and the results are not clamped, so a caller can tell from them that
        // a point lies off the piece.
        longitudinal = local.z / lengthOrRadius;
        trasversal = 2 * local.x / width;
        return;
    }
    const QelVector3 centre = Center();
    const Vec3 toStart = Flat(matWorld.position() - centre), toPoint = Flat(worldPos - centre);
    const float degreesToTheRight =
        std::atan2(glm::cross(toStart, toPoint).y, glm::dot(toStart, toPoint)) * kRadiansToDegrees;
    // On a left bend of 90 degrees, a point 45 degrees round is at -45 to the right, which gives
    // 0.5.
    longitudinal = -curveDir * degreesToTheRight / arcAngle;
    // Further from the centre means right on a left bend and left on a right bend, hence the sign.
    // With radius 10 and width 8, a point 12 from the centre of a left bend gives 0.5.
    trasversal = curveDir * 2 * (glm::length(toPoint) - lengthOrRadius) / width;
}

QelBounds Token::ComputeBounds() const {
    // Starts from a point on the road, as a default box would pull in the world's origin.
    engine::Bounds bounds{Flat(PointAt(0, 0)), {}};
    const auto takeIn = [&](float longitudinal) {
        bounds.Encapsulate(Flat(PointAt(longitudinal, -1)));
        bounds.Encapsulate(Flat(PointAt(longitudinal, 1)));
    };
    takeIn(0);
    takeIn(1);
    if (type == TokenType::Curve) {
        // An arc bulges furthest where it runs along an axis of the world.
        const float heading = std::atan2(matWorld.zAxis().x, matWorld.zAxis().z) * kRadiansToDegrees;
        // Finds the swept angles at which the heading is a multiple of 90 degrees. A left bend
        // that starts at heading 30 gets there after 30 degrees, a right bend after 60; an arc of
        // 100 degrees has no second one in either case.
        for (float swept = Repeat(curveDir * heading, kQuarterTurnDegrees); swept < arcAngle;
             swept += kQuarterTurnDegrees) {
            takeIn(swept / arcAngle);
        }
    }
    return bounds;
}

void Token::CreateMesh(int numSegments, Ref<Mesh>& mesh, bool append) {
    if (numSegments <= 0) Fail("{}: a mesh needs at least one segment", Path());
    OnMove();

    Geometry road;
    if (mesh && append) {
        // Only positions and triangles are carried over; normals are computed anew for the whole
        // mesh.
        road.positions = mesh->Arrays().positions;
        road.parts = mesh->Arrays().parts;
    }
    if (road.parts.empty()) road.parts.emplace_back();
    for (int i = 0; i <= numSegments; ++i) {
        const auto left = static_cast<std::uint32_t>(road.positions.size());
        const float longitudinal = static_cast<float>(i) / static_cast<float>(numSegments);
        road.positions.push_back(PointAt(longitudinal, -1));
        road.positions.push_back(PointAt(longitudinal, 1));
        if (i == numSegments) break;
        // Each row adds its left vertex, then its right, so 0 and 1 are this row and 2 and 3 the
        // next. Four segments make 10 vertices and 8 triangles; the last row has no successor and
        // adds none.
        for (const std::uint32_t corner : {0u, 3u, 1u, 3u, 0u, 2u}) road.parts.back().push_back(left + corner);
    }
    road.ComputeNormals();

    if (!mesh) mesh = Assets().Create<Mesh>();
    mesh->SetArrays(std::move(road));
}

void Token::CreateBoxColliders(int numSegments, float trasversalOffset, float wallsHeight, float depth) {
    // Returns before the clearing below, so the existing boxes stay.
    if (numSegments <= 0) return;
    for (const Ref<BoxCollider>& old : Owner().GetComponentsInChildren<BoxCollider>()) {
        // Destroying one object can also end boxes further down the list.
        if (!old) continue;
        // The token's own object has to outlive its box.
        DestroyNow(&old->Owner() == &Owner() ? Ref<Object>(old) : Ref<Object>(old->Owner()));
    }

    // The offset counts in half widths: 0.25 on a road 8 wide moves both walls out by 1.
    const float edge = 1 + trasversalOffset, step = 1 / static_cast<float>(numSegments);
    for (int segment = 0; segment < numSegments; ++segment) {
        const float from = static_cast<float>(segment) * step, to = from + step;
        const Vec3 leftFrom = PointAt(from, -edge), leftTo = PointAt(to, -edge);
        const Vec3 rightFrom = PointAt(from, edge), rightTo = PointAt(to, edge);
        const Vec3 left = leftTo - leftFrom, right = rightTo - rightFrom, across = rightFrom - leftFrom;
        const float leftLength = glm::length(left) + kBoxOverlap, rightLength = glm::length(right) + kBoxOverlap;
        const Vec3 rise = kUp * wallsHeight, outward = Normalized(across) * depth;

        // Lowered by half its depth so that its top is level with the road. The longer of the two
        // edges sets its length, so that it also spans the outer side of a bend.
        AddBox(Owner(), "Ground", (leftFrom + leftTo + rightFrom + rightTo) / 4.0f - kUp * (depth / 2), left,
               {glm::length(across), depth, std::max(leftLength, rightLength)});
        // The halved sum puts the wall's foot at road level and its inner face on the edge, with
        // the thickness going outward.
        AddBox(Owner(), "WallLeft", (leftFrom + leftTo + rise - outward) / 2.0f, left,
               {depth, wallsHeight, leftLength});
        AddBox(Owner(), "WallRight", (rightFrom + rightTo + rise + outward) / 2.0f, right,
               {depth, wallsHeight, rightLength});
    }
}
