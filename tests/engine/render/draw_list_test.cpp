/*
 * Checks how a draw list reduces its calls while the picture stays the same. One table adds
 * rectangles, merges the batches and works out from the indices which rectangle ended up in which
 * call and in what order. The other adds shapes under a transform and counts what is left when
 * their corners coincide.
 */
#include <gmock/gmock.h>

#include "engine/render/draw_list.h"

namespace engine {
namespace {

using testing::ElementsAreArray;

struct Added {
    Paint paint;
    Rect place;
    std::optional<Rect> clip;
};

struct MergeCase {
    const char* what;
    std::vector<Added> added;
    /// For each call that is left, the order in which it draws what was added.
    std::vector<std::vector<int>> calls;
};

class MergedBatches : public testing::TestWithParam<MergeCase> {};

TEST_P(MergedBatches, DrawInOneCallWhatNothingBetweenCovers) {
    DrawList list;
    // Pixels map to clip space one to one, so the places are on the screen as they are written.
    list.Begin(
        {.viewProjection = glm::orthoLH_NO(0.0f, 100.0f, 0.0f, 100.0f, -1.0f, 1.0f), .viewport = {0, 0, 100, 100}});
    std::vector<std::uint32_t> firstIndexOf;
    for (const Added& added : GetParam().added) {
        // A clip stays in force until it is changed, so a rectangle without one has to clear what
        // the previous one set.
        added.clip ? list.SetClip(*added.clip) : list.ClearClip();
        // Taken before the rectangle is added, this is where its six indices begin.
        firstIndexOf.push_back(static_cast<std::uint32_t>(list.Indices().size()));
        list.AddRect({.paint = added.paint}, added.place, {0, 0, 1, 1}, Color32{255, 255, 255, 255});
    }
    // A copy is needed because merging may reorder the indices, and the positions in firstIndexOf
    // hold only for the old order.
    const std::vector<std::uint32_t> before(list.Indices().begin(), list.Indices().end());
    list.MergeBatches();

    std::vector<std::vector<int>> calls;
    for (const DrawList::Batch& batch : list.Batches()) {
        std::vector<int>& call = calls.emplace_back();
        for (std::uint32_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; i += 6) {
            const auto quad = std::span(list.Indices()).subspan(i, 6);
            // The rectangles have their own vertices, so six equal index values identify one of
            // them wherever it moved. If none matches, the result is the number of rectangles
            // added, which no expected call contains.
            const auto from = std::ranges::find_if(firstIndexOf, [&](std::uint32_t first) {
                return std::ranges::equal(quad, std::span(before).subspan(first, 6));
            });
            call.push_back(static_cast<int>(from - firstIndexOf.begin()));
        }
    }
    EXPECT_THAT(calls, ElementsAreArray(GetParam().calls)) << GetParam().what;
}

const Rect kLeft{0, 0, 10, 10}, kMiddle{20, 0, 10, 10}, kRight{40, 0, 10, 10}, kAcross{0, 0, 50, 10};

// In "apart", the disc at x 40 to 50 can be drawn before the textured rectangle at 20 to 30
// without changing a pixel, so it joins the first disc: {0, 2}, {1}. With kAcross, spanning 0 to
// 50, the same move would put the disc underneath, so three calls remain. The clip in the last
// case covers the whole viewport, yet it still keeps the discs apart.
INSTANTIATE_TEST_SUITE_P(
    DrawList, MergedBatches,
    testing::Values(
        MergeCase{"apart", {{Paint::Disc, kLeft}, {Paint::Textured, kMiddle}, {Paint::Disc, kRight}}, {{0, 2}, {1}}},
        MergeCase{"over what lies between",
                  {{Paint::Disc, kLeft}, {Paint::Textured, kAcross}, {Paint::Disc, kRight}},
                  {{0}, {1}, {2}}},
        MergeCase{"past one that covers only what the call held before, which keeps its place under it",
                  {{Paint::Disc, kLeft}, {Paint::Textured, kLeft}, {Paint::Disc, kMiddle}, {Paint::Textured, kRight}},
                  {{0, 2}, {1, 3}}},
        MergeCase{"in other clips",
                  {{Paint::Disc, kLeft, Rect{0, 0, 100, 100}}, {Paint::Textured, kMiddle}, {Paint::Disc, kRight}},
                  {{0}, {1}, {2}}}));

struct CollapseCase {
    const char* what;
    Vec3 scale;
    Rect place;
    bool drawn;
};

class CollapsedTriangles : public testing::TestWithParam<CollapseCase> {};

TEST_P(CollapsedTriangles, CostNoCallWhenTheyMeetInOnePoint) {
    const CollapseCase& test = GetParam();
    DrawList list;
    list.Begin(
        {.viewProjection = glm::orthoLH_NO(0.0f, 100.0f, 0.0f, 100.0f, -1.0f, 1.0f), .viewport = {0, 0, 100, 100}});
    // The scale applies before the move, so a zero scale gathers the corners at (50, 50), inside
    // the viewport, and being off screen cannot be why nothing is drawn.
    list.SetTransform(glm::scale(glm::translate(Mat4(1), Vec3(50, 50, 0)), test.scale));
    const auto corners = RectCorners(test.place, {0, 0, 1, 1}, Color32{255, 255, 255, 255});
    list.AddQuads({}, corners);
    const std::uint32_t quad[] = {0, 1, 2, 0, 2, 3};
    // The same corners go in again as indexed triangles with another paint, so both ways of adding
    // are covered and a drawn shape leaves two calls of six indices.
    list.AddTriangles({.paint = Paint::Disc}, corners, quad);
    list.MergeBatches();
    EXPECT_EQ(list.Batches().size(), test.drawn ? 2u : 0u) << test.what;
    EXPECT_EQ(list.Indices().size(), test.drawn ? 12u : 0u) << test.what;
}

// Only triangles whose three corners all meet are dropped: a 0 by 0 rectangle leaves nothing,
// while one of 0 by 10 still has two distinct points and keeps its 12 indices.
INSTANTIATE_TEST_SUITE_P(DrawList, CollapsedTriangles,
                         testing::Values(CollapseCase{"shrunk to nothing", Vec3(0), kLeft, false},
                                         CollapseCase{"a rectangle of no size", Vec3(1), Rect{5, 5, 0, 0}, false},
                                         CollapseCase{"flattened to a line, which is left to the device", Vec3(0, 1, 0),
                                                      kLeft, true},
                                         CollapseCase{"a rectangle of no width", Vec3(1), Rect{5, 5, 0, 10}, true},
                                         CollapseCase{"whole", Vec3(1), kLeft, true}));

}  // namespace
}  // namespace engine
