/*
 * Checks the core's own vectors, matrices, quaternions, planes, easing and curves against values
 * worked out by hand, against the engine's functions or against each other. Much of it concerns
 * the edges: zero lengths, half turns, singular matrices, values beyond the ends. Tests that need
 * random numbers or curves set up a Stage first. IsAt allows an error of a thousandth, so
 * EXPECT_EQ marks the places where the result must be exact.
 */
#include <gmock/gmock.h>

#include "core/math/curve.h"
#include "core/math/qel_bounds.h"
#include "core/math/qel_easing.h"
#include "core/math/qel_matrix4x4.h"
#include "core/math/qel_plane.h"
#include "support/stage.h"

namespace Qel::Math {

// GoogleTest finds this through the namespace of QelVector3, so it must not move into the unnamed
// one below.
void PrintTo(const QelVector3& v, std::ostream* out) {
    *out << v.ToString();
}

namespace {

using V = QelVector3;
using Q = QelQuaternion;
using M = QelMatrix4x4;

MATCHER_P3(IsAt, x, y, z, "") {
    return V::Distance(arg, V(x, y, z)) < 1e-3f;
}

// Compares what the rotations do, since q and -q are the same rotation with different numbers. Two
// axes are enough to fix the third.
void ExpectSameRotation(Q a, Q b) {
    for (const V axis : {V::right, V::up}) EXPECT_LT(V::Distance(a * axis, b * axis), 1e-3f);
}

TEST(QelVector3, ShortAndParallelVectorsStayFinite) {
    V tiny(1e-6f, 0, 0), plain(3, 0, 4);
    // A vector too short to normalise is left as it was and reports a length of 0.
    EXPECT_EQ(tiny.Normalize(), 0);
    EXPECT_EQ(tiny.x, 1e-6f);
    EXPECT_EQ(plain.Normalize(), 5);
    EXPECT_NEAR(V::Angle(V::right, V::zero), 90, 1e-4f);
    // Rounding can push the cosine of equal vectors above 1, and acos would then give NaN, which
    // fails this comparison too.
    for (float x = 1; x < 50; ++x) EXPECT_LT(V::Angle({x, 2, 3}, {x, 2, 3}), 0.1f);
    // Opposite vectors have no single plane to turn in, so halfway already gives the target.
    EXPECT_THAT(V::Rotate(V::right, V::left, 0.5f), IsAt(-1, 0, 0));
    EXPECT_THAT(V::Rotate(V::right, V::forward, 0.5f), IsAt(0.7071f, 0, 0.7071f));
}

TEST(QelVector3, ParsesBareNumbersOnly) {
    // Empty parts are skipped, not read as zero, which would give (1, 0, 2).
    EXPECT_EQ(V::Parse("1,, 2"), V(1, 2, 0));
    EXPECT_EQ(V::Parse("1,2,3,x"), V(1, 2, 3));
    EXPECT_EQ(V::Parse(""), V::zero);
    EXPECT_EQ(V(1, 2.5f).ToString(), "(1, 2.5, 0)");
    // Parse refuses the brackets that ToString writes, so the two do not undo each other.
    EXPECT_THROW(V::Parse("(1, 2, 3)"), engine::Error);
}

TEST(QelVector3, RandomDirectionsFillTheirCone) {
    test::Stage stage;
    float widest = 0;
    for (int i = 0; i < 200; ++i) {
        const V direction = V::RandomDirection({0, 3, 3}, 20);
        EXPECT_NEAR(direction.magnitude(), 1, 1e-4f);
        widest = std::max(widest, V::Angle(direction, {0, 1, 1}));
    }
    // The 20 is the angle from the axis to the edge of the cone, not its full width. Among 200
    // directions the widest should come within about a degree of it without passing it.
    EXPECT_NEAR(widest, 19.5f, 0.51f);
}

TEST(QelMath, LimitsRatesAndClassifiesRegions) {
    using namespace QelMath;
    // The third argument limits the rise and the fourth the fall; a target within reach is met
    // exactly.
    EXPECT_EQ(RateLimit(0, 10, 2, 3), 2);
    EXPECT_EQ(RateLimit(0, -10, 2, 3), -3);
    EXPECT_EQ(RateLimit(0, 1, 2, 3), 1);
    EXPECT_EQ(RateLimit(0, 2, 2, 3), 2);
    EXPECT_EQ(Frac(-0.25f), 0.75f);
    EXPECT_EQ(Sign(0), 1);
    EXPECT_EQ(V::Lerp(V::zero, V::one, 2), V::one);
    EXPECT_EQ(V::Lerp(V::zero, V::one, -1), V::zero);
    const engine::Rect rect{0, 0, 2, 2};
    EXPECT_EQ(GetClipStatus(rect, rect), ClipStatus::Inside);
    // Touching along an edge already counts as overlapping.
    EXPECT_EQ(GetClipStatus(rect, {2, 0, 1, 1}), ClipStatus::Overlapping);
    EXPECT_EQ(GetClipStatus(rect, {0, 3, 1, 1}), ClipStatus::Outside);
    const auto box = QelBounds::FromMinMax(V::zero, V::one * 10);
    // Unlike equal rectangles, equal boxes only overlap. The next line shows that sharing just the
    // upper corner still counts as inside.
    EXPECT_EQ(GetClipStatus(box, box), ClipStatus::Overlapping);
    EXPECT_EQ(GetClipStatus(box, QelBounds::FromMinMax(V::one, box.max)), ClipStatus::Inside);
}

TEST(QelMatrix4x4, AgreesWithTheEngineAndGivesItsPartsBack) {
    // At half a turn the w of a quaternion is 0, so reading a rotation back from the matrix cannot
    // rely on it. The three axes each make another component the largest.
    for (const QelAngleAxis turn :
         {QelAngleAxis(90, V::up), {40, 1, 2, 3}, {180, V::right}, {180, V::up}, {180, V::forward}, {180, 1, 2, 3}}) {
        SCOPED_TRACE(turn.ToString());
        const M m = M::TRS({1, 2, 3}, turn, {2, 3, 4});
        const M engines = engine::Compose({1, 2, 3}, engine::AngleAxis(turn.angle, turn.axis), {2, 3, 4});
        EXPECT_THAT(m * V(4, 5, 6) - engines * V(4, 5, 6), IsAt(0, 0, 0));
        EXPECT_THAT(m.scale(), IsAt(2, 3, 4));
        ExpectSameRotation(m.rotation(), Q::AngleAxis(turn.angle, turn.axis));
        EXPECT_THAT(m.inverse() * (m * V(4, 5, 6)), IsAt(4, 5, 6));
        EXPECT_THAT(m.inverseFast() * (m * V(4, 5, 6)), IsAt(4, 5, 6));
    }
}

TEST(QelMatrix4x4, AppendActsFirstAndSingularMatricesDoNotInvert) {
    const M shift = M::TRS(V::right, Q::identity, V::one);
    M appended = M::TRS({}, Q::identity, V::one * 2), prepended = appended;
    appended.Append(shift);
    prepended.Prepend(shift);
    // Appended, the shift is doubled by the scale: 1 * 2 = 2. Prepended, it comes after the scale
    // and stays 1.
    EXPECT_THAT(appended.position(), IsAt(2, 0, 0));
    EXPECT_THAT(prepended.position(), IsAt(1, 0, 0));

    M tiny = M::TRS({}, Q::identity, V::one * 0.01f);
    // The determinant is 0.01 cubed, a millionth, which is taken as singular. A failed inversion
    // leaves the matrix alone, while inverse() returns one whose m33 is 0.
    EXPECT_FALSE(tiny.Invert() || tiny.InvertFast());
    EXPECT_EQ(tiny.m00, 0.01f);
    EXPECT_EQ(tiny.inverse().m33, 0);
}

TEST(QelMatrix4x4, SettingOnePartKeepsTheOthersAndPointsCanBeProjected) {
    M m = M::TRS({1, 2, 3}, Q::identity, {2, 3, 4});
    m.SetAngleAxis({90, V::up});
    // Forward is scaled to (0, 0, 4), turned to (4, 0, 0) and moved by (1, 2, 3), so scale and
    // position outlived the new rotation.
    EXPECT_THAT(m * V::forward, IsAt(5, 2, 3));
    m.SetYAxis(V::zero);
    m.SetScale(V::one);
    // An axis of length zero has no direction to stretch, so it stays zero.
    EXPECT_THAT(m.scale(), IsAt(1, 0, 1));
    m.SetRotation(Q::identity);
    EXPECT_THAT(m * V::one, IsAt(2, 2, 4));

    M perspective;
    // The first index is the column: m23 adds z to w. For z = 3 that makes w = 3 + 1 = 4, by which
    // the point is divided.
    perspective.m23 = 1;
    EXPECT_THAT(perspective.MultiplyPoint(8, 4, 3), IsAt(2, 1, 0.75f));
}

TEST(QelQuaternion, LookRotationTurnsTheDirectionOntoZ) {
    for (const V direction : {V::right, V::back, V(1, 2, -3).normalized()}) {
        // The result takes the direction to +z. A rotation that aims +z along the direction would
        // be its inverse, so the two must not be mixed.
        EXPECT_THAT(Q::LookRotation(direction) * direction, IsAt(0, 0, 1));
    }
}

TEST(QelQuaternion, InterpolatesIntegratesAndReadsBackItsAngle) {
    // The axis has length 2 on purpose: AngleAxis has to normalise it.
    const Q quarter = Q::AngleAxis(90, {0, 2, 0});
    EXPECT_THAT(quarter * V::forward, IsAt(1, 0, 0));
    // Slerp takes the short way despite the opposite sign, and it does not stop at 1: 90 * 1.5 =
    // 135.
    ExpectSameRotation(Q::Slerp(Q::identity, -quarter, 1.5f), Q::AngleAxis(135, V::up));
    ExpectSameRotation(Q::Slerp(quarter, -quarter, 0.3f), quarter);
    // One radian a second for 0.02 seconds is 1.146 degrees. The step is multiplied on the left,
    // so it turns about the axes of the world.
    ExpectSameRotation(Q::Integrate(quarter, V::right, 0.02f), Q::AngleAxis(1.146f, V::right) * quarter);
    EXPECT_NEAR(quarter.angleAxis().angle, 90, 1e-3f);
    // Rounding can leave w slightly outside -1 to 1, where acos has no result; it must be read as
    // -1, which gives 2 * 180 degrees.
    EXPECT_NEAR(Q(0, 0, 0, -1.001f).angleAxis().angle, 360, 0.1f);
}

TEST(QelBounds, GrowsAroundItsTurnedCorners) {
    QelBounds box(V::zero, V::one * 2);
    box.Transform(M::TRS({10, 0, 0}, QelAngleAxis(45, V::up), V::one));
    // Turned by 45 degrees, the corners lie 1.414 from the centre along x and z: 10 - 1.414 =
    // 8.586.
    EXPECT_THAT(box.min, IsAt(8.586f, -1, -1.414f));
    EXPECT_THAT(box.max, IsAt(11.414f, 1, 1.414f));
}

TEST(QelPlane, MeasuresReflectsAndProjectsOnceNormalised) {
    QelPlane plane({0, 2, 0}, {2, 2, 0}, {0, 2, 2});
    plane.Normalize();
    // The edges (2, 0, 0) and (0, 0, 2) have the cross product (0, -4, 0), so the normal points
    // down and a point 3 above the plane is at -3.
    EXPECT_EQ(plane.GetDistanceToPoint({1, 5, 1}), -3);
    EXPECT_THAT(plane.ReflectPoint({1, 5, 1}), IsAt(1, -1, 1));
    EXPECT_THAT(plane.ProjectPoint({1, 5, 1}), IsAt(1, 2, 1));
}

TEST(QelClip, KeepsThePositiveSideHoweverManyVerticesThatMakes) {
    // The first vertex does not belong to the square. The calls that pass 1 and 4 start after it
    // and take four.
    const std::vector<V> square{{9, 9, 9}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    std::vector<QelClip::Vertex> out;
    EXPECT_FALSE(QelClip::ClipPolygon(square, std::array{QelPlane(V::left, -1.0f)}, out));
    ASSERT_TRUE(QelClip::ClipPolygon(square, std::array{QelPlane(V::right, -0.25f)}, out, 1, 4));
    ASSERT_EQ(out.size(), 4u);
    // The plane keeps x >= 0.25. The first corner is cut away, so the result begins with the cut
    // on the edge that leaves it. Sample reads the value from the array it is given.
    EXPECT_THAT(out[0].Sample<V>(square), IsAt(0.25f, 0, 0));
    EXPECT_THAT(out[3].Sample<V>(square), IsAt(0.25f, 0, 1));

    std::vector<QelPlane> ring;
    // Twelve planes look inwards from 0.3 around the centre, nearer than the square's sides at
    // 0.5. They cut off all its corners, and four vertices grow to twelve.
    for (int i = 0; i < 12; ++i) {
        const V inward = Q::AngleAxis(i * 30.0f, V::up) * V::forward;
        ring.emplace_back(inward, V(0.5f, 0, 0.5f) - inward * 0.3f);
    }
    out.clear();
    QelClip::ClipPolygon(square, ring, out, 1, 4);
    EXPECT_EQ(out.size(), 12u);
}

TEST(QelEasing, CurvesMeetTheirEndsAndKnownValues) {
    using namespace QelEasing;
    const struct {
        EaseFunction ease;
        // The exponential curves subtract a small constant so that they start at 0, and some
        // therefore end just short of 1: EaseInExpo gives 1 - 0.001 = 0.999.
        float atQuarter, atThreeQuarters, atEnd = 1;
    } cases[] = {
        {EaseInQuad, 0.0625f, 0.5625f},         {EaseOutCubic, 0.5781f, 0.9844f},
        {EaseInOutQuart, 0.0313f, 0.9688f},     {EaseOutInQuint, 0.4844f, 0.5156f},
        {EaseOutSine, 0.3827f, 0.9239f},        {EaseInCirc, 0.0318f, 0.3386f},
        {EaseInExpo, 0.0045f, 0.1758f, 0.999f}, {EaseOutExpo, 0.8240f, 0.9955f},
        {EaseInOutExpo, 0.0151f, 0.9849f},      {EaseOutInExpo, 0.4849f, 0.5151f, 0.9995f},
        {EaseOutElastic, 0.9116f, 1.0055f},     {EaseInOutElastic, 0.0120f, 0.9880f},
        {EaseInBack, -0.0641f, 0.1826f},        {EaseInOutBack, -0.0997f, 1.0997f},
        {EaseOutBounce, 0.4727f, 0.9727f},      {EaseInOutBounce, 0.1172f, 0.8828f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        for (const auto& [t, share] : {std::pair(0, 0.0f), {1, c.atQuarter}, {3, c.atThreeQuarters}, {4, c.atEnd}}) {
            // The arguments are time, start, change and duration. EaseInQuad at time 1 of 4 gives
            // 5 + 2 * 0.0625 = 5.125.
            EXPECT_NEAR(c.ease(t, 5, 2, 4), 5 + 2 * share, 3e-4f);
        }
    }
}

TEST(QelEasing, TheFourFormsOfAFamilyShareOneShape) {
    using namespace QelEasing;
    // One number per family checks all four forms. For Quad, in gives 0.25 halfway and out gives 1
    // - 0.25 = 0.75. The joined forms run through a whole curve in each half, so with a change of
    // 2 they give the same numbers at time 1 of 4.
    const struct {
        float inAtHalf;
        EaseFunction in, out, inOut, outIn;
        bool sameWhenHalved = true;
    } families[] = {
        {0.5f, EaseNone, EaseNone, EaseNone, EaseNone},
        {0.25f, EaseInQuad, EaseOutQuad, EaseInOutQuad, EaseOutInQuad},
        {0.125f, EaseInCubic, EaseOutCubic, EaseInOutCubic, EaseOutInCubic},
        {0.0625f, EaseInQuart, EaseOutQuart, EaseInOutQuart, EaseOutInQuart},
        {0.03125f, EaseInQuint, EaseOutQuint, EaseInOutQuint, EaseOutInQuint},
        {0.2929f, EaseInSine, EaseOutSine, EaseInOutSine, EaseOutInSine},
        {0.1340f, EaseInCirc, EaseOutCirc, EaseInOutCirc, EaseOutInCirc},
        {0.2344f, EaseInBounce, EaseOutBounce, EaseInOutBounce, EaseOutInBounce},
        {-0.0156f, EaseInElastic, EaseOutElastic, EaseInOutElastic, EaseOutInElastic, false},
        {-0.0877f, EaseInBack, EaseOutBack, EaseInOutBack, EaseOutInBack, false},
    };
    for (const auto& [share, in, out, inOut, outIn, sameWhenHalved] : families) {
        SCOPED_TRACE(share);
        EXPECT_NEAR(in(2, 0, 1, 4), share, 1e-4f);
        EXPECT_NEAR(out(2, 0, 1, 4), 1 - share, 1e-4f);
        EXPECT_NEAR(outIn(1, 0, 2, 4), 1 - share, 1e-4f);
        // Elastic and Back do not simply halve their curve in the inOut form. Comparing with the
        // flag also demands that these two really differ.
        EXPECT_EQ(std::abs(inOut(1, 0, 2, 4) - share) < 1e-4f, sameWhenHalved);
    }
}

TEST(Blending, LerpsMixesAndControls) {
    EXPECT_EQ((QelLerp<engine::Color, ColorLerp>::Lerp(engine::kBlack, engine::kWhite, 2)), engine::kWhite);
    EXPECT_THROW((QelMix<V, QelVector3Mix>::Mix({}, {}, {})), engine::Error);

    using Controller = QelPID<V, QelVector3PID>;
    V previous, integral;
    // With no time passed there is no force, and the caller's previous and integral stay
    // untouched. The next call can therefore still see the error jump from 0 to 1, a rate of 1;
    // the one after sees no change.
    EXPECT_EQ(Controller::GetForce({}, V::right, 0, 1, 1, 1, previous, integral), V::zero);
    EXPECT_EQ(Controller::GetForce({}, V::right, 1, 0, 0, 1, previous, integral).x, 1);
    EXPECT_EQ(Controller::GetForce({}, V::right, 1, 0, 0, 1, previous, integral).x, 0);
    EXPECT_EQ(integral.x, 2);
}

TEST(Curve, WalksAndExtendsAPolyline) {
    test::Stage stage;
    Curve curve(Curve::Interpolation::Linear, false, {});
    EXPECT_THROW(curve.EvaluateAtSpace(0), engine::Error);
    for (const V point : {V(0, 0), V(3, 0), V(3, 4)}) curve.Add(point);
    for (const bool linearSearch : {true, false}) {
        Curve::SharedTuning().LinearSearch = linearSearch;
        EXPECT_THAT(curve.EvaluateAtSpace(5).f0, IsAt(3, 2, 0));
        // A joint belongs to the arc that ends there, not to the one that begins.
        EXPECT_EQ(curve.EvaluateAtSpace(3).index, 0);
        EXPECT_FLOAT_EQ(curve.EvaluateAtSpace(-1).time, -1.0f / 3);
        // Time counts within an arc and runs on past its ends. The last arc starts at 3 and is 4
        // long, so 10 lies at (10 - 3) / 4 = 1.75.
        EXPECT_FLOAT_EQ(curve.EvaluateAtSpace(10).time, 1.75f);
    }
    EXPECT_FLOAT_EQ(curve.GetClosestSpace({5, 1}), 4);
    curve.RemoveAt(0);
    EXPECT_EQ(curve.GetSpaceAt(1), 4);
    curve.Insert(0, curve[0]);
    // The doubled point makes an arc of length zero, and dividing by that length must not spoil
    // the time.
    EXPECT_EQ(curve.EvaluateAtSpace(0).time, 0);
}

TEST(Curve, AnEditedSplineMeasuresAsAFreshOneAndIsWalkedEvenly) {
    test::Stage stage;
    std::vector<V> points{{0, 0}, {10, 0}, {14, 9}, {30, 12}, {32, 20}, {40, 20}};
    Curve edited(Curve::Interpolation::CatmullRom, false);
    for (const V point : points) edited.Add(point);
    edited.SetPoint(0, points[0] = {-3, 2});
    const Curve fresh(Curve::Interpolation::CatmullRom, false, points);
    // An arc of this spline also depends on the points beside it, so moving one point must
    // remeasure more than the arc it bounds.
    for (int i = 0; i < fresh.Count(); ++i) EXPECT_FLOAT_EQ(edited.GetSpaceAt(i), fresh.GetSpaceAt(i));

    for (const bool newton : {true, false}) {
        Curve::SharedTuning().UseNewton = newton;
        // Stops one short of the fourth point because each step also looks one unit ahead.
        for (float s = fresh.GetSpaceAt(1); s < fresh.GetSpaceAt(4) - 1; ++s) {
            EXPECT_NEAR(V::Distance(fresh.EvaluateAtSpace(s).f0, fresh.EvaluateAtSpace(s + 1).f0), 1, 0.03f);
        }
    }

    points.push_back(points[0]);
    const Curve loop(Curve::Interpolation::CatmullRom, true, points);
    // With the first point repeated at the end, the last arc must arrive with the same f1 as the
    // first one leaves with, or the loop would have a kink.
    EXPECT_THAT(loop.f1(0, 0) - loop.f1(loop.ArcCount() - 1, 1), IsAt(0, 0, 0));
}

}  // namespace
}  // namespace Qel::Math
