/*
 * Arranges rectangles in rounds. A request climbs through the enclosing groups to the outermost
 * one and queues it once; UpdateLayouts takes the queue, and LayOutNow walks down from a root,
 * settling widths and then heights. Groups measure their children and place them with SetSpan,
 * while a Fitter sets the length of its own rectangle. The changes of size that follow request
 * layouts again, and these land in the next round.
 */
#include "engine/canvas/layout.h"

#include <algorithm>

#include "engine/reflection/describe.h"
#include "engine/scene/shared.h"

namespace engine {
namespace {

/// A layout that resizes things asks for another, which normally finds nothing left to do.
constexpr int kMostRounds = 8;

struct LayoutQueue {
    std::vector<Ref<SceneObject>> roots;
    bool running = false;
};

/// Groups come last, as they work within the size that the others settle.
std::vector<Ref<LayoutController>> ControllersOf(const SceneObject& object) {
    auto controllers = EnabledComponents<LayoutController>(object);
    std::ranges::stable_partition(controllers, [](Ref<LayoutController> each) { return !each.As<LayoutGroup>(); });
    return controllers;
}

/// Goes down for as long as objects have controllers; any further below ask for a layout of their own when resized.
void RunControllers(SceneObject& object, const std::function<void(LayoutController&)>& step) {
    const auto controllers = ControllersOf(object);
    // A LayoutItem counts as a controller although its steps do nothing, so an object that has
    // just that still passes the walk on to its children.
    if (controllers.empty()) return;
    for (const Ref<LayoutController>& controller : controllers) {
        if (controller) Guard(controller.Get(), [&] { step(*controller); });
    }
    for (const Ref<SceneObject>& child : object.Children()) {
        if (child) RunControllers(*child, step);
    }
}

std::optional<float> ContentLength(const SceneObject& object, int axis) {
    std::optional<float> longest;
    for (const Ref<UiComponent>& component : EnabledComponents<UiComponent>(object)) {
        // An empty optional compares less than any number, so components without a wish drop out:
        // nothing, 120 and 80 give 120. If none has a wish, the result stays empty.
        longest = std::max(longest, component->PreferredLength(axis));
    }
    return longest;
}

/// What a child of a line asks for on an axis.
struct Demand {
    float length = 0;
    bool shrinks = false;
    float grow = 0;
};

Demand DemandOf(const UiRect& child, int axis) {
    // A fixed size neither shrinks nor grows, as the other two members keep their defaults.
    if (!child.Stretches(axis)) return {child.Size()[axis]};
    const std::optional<float> content = ContentLength(child.Owner(), axis);
    const Ref<LayoutItem> item = child.GetComponent<LayoutItem>();
    // Without a LayoutItem, a child with content keeps to its length and one without takes a
    // share. A stretched label with 120 units of text gives {120, true, 0}, an empty stretched
    // panel {0, true, 1}.
    return {content.value_or(0), true, item ? item->grow : (content ? 0 : 1)};
}

/// Shares spare length among those that grow, or a shortage among those that shrink. Gives what is still spare.
float Distribute(std::vector<Demand>& demands, float spare) {
    const auto weightOf = [spare](const Demand& each) {
        return spare > 0 ? each.grow : (each.shrinks ? each.length : 0);
    };
    float total = 0;
    for (const Demand& demand : demands) total += weightOf(demand);
    // With nobody to take it, the length stays spare for the alignment to use. This also keeps the
    // division below from a zero total.
    if (total <= 0) return spare;
    // A shortage is capped at what the shrinking ones have, so no length falls below 0. With
    // lengths 100 and 300, a spare of -50 leaves 87.5 and 262.5; a spare of -500 leaves both at 0
    // and returns -100.
    const float shared = spare > 0 ? spare : std::max(spare, -total);
    for (Demand& demand : demands) demand.length += shared * weightOf(demand) / total;
    return spare - shared;
}

float GapsBetween(std::size_t count, float spacing) {
    return count > 1 ? spacing * static_cast<float>(count - 1) : 0;
}

}  // namespace

void RequestLayout(SceneObject& object) {
    // Starts from the outermost group because a change inside can alter every size on the way up:
    // a text in a Row in a Column queues the Column.
    SceneObject* root = &object;
    while (root->Parent() && !EnabledComponents<LayoutGroup>(*root->Parent()).empty()) root = root->Parent().Get();
    if (!root->IsActive() || !root->GetComponent<LayoutController>()) return;
    auto& roots = Shared<LayoutQueue>().roots;
    // A root waits in the queue once, however many of its parts ask.
    if (std::ranges::find(roots, root, &Ref<SceneObject>::Get) == roots.end()) roots.emplace_back(root);
}

void LayOutNow(SceneObject& object) {
    RunControllers(object, &LayoutController::OnLayoutBegin);
    // A full walk per axis, since the height of wrapped text is measured at the width that the
    // first walk gave it.
    for (const int axis : {0, 1}) RunControllers(object, [axis](LayoutController& each) { each.Arrange(axis); });
    RunControllers(object, &LayoutController::OnLayoutEnd);
}

void UpdateLayouts() {
    LayoutQueue& queue = Shared<LayoutQueue>();
    // A call made from within a layout returns here, and the outer loop picks up what it had
    // requested.
    if (std::exchange(queue.running, true)) return;
    for (int round = 0; round < kMostRounds && !queue.roots.empty(); ++round) {
        // Takes the list and leaves an empty one, so that requests made during the round join the
        // next one and do not alter the vector being walked.
        for (const Ref<SceneObject>& root : std::exchange(queue.roots, {})) {
            if (root) LayOutNow(*root);
        }
    }
    // Whatever still waits after the last round is dropped, so layouts that keep answering each
    // other cannot hold up the frame.
    queue.roots.clear();
    queue.running = false;
}

bool IsLayingOut() {
    return Shared<LayoutQueue>().running;
}

ENGINE_TYPE(Row);
ENGINE_TYPE(Column);
ENGINE_TYPE(Grid);
ENGINE_TYPE(LayoutItem);
ENGINE_TYPE(Fitter);

void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
    type.Field("padding", &LayoutGroup::padding);
}

void LayoutGroup::SetPadding(Insets value) {
    padding = value;
    RequestLayout(Owner());
}

std::vector<Ref<UiRect>> LayoutGroup::LaidOutChildren() const {
    std::vector<Ref<UiRect>> children;
    for (const Ref<SceneObject>& child : Owner().Children()) {
        const Ref<UiRect> rect = child->GetComponent<UiRect>();
        const Ref<LayoutItem> item = child->GetComponent<LayoutItem>();
        if (rect && child->IsActive() && !(item && item->ignore)) children.push_back(rect);
    }
    return children;
}

Rect LayoutGroup::InnerArea() const {
    const Vec2 size = OwnRect().Size();
    // Starts at 0, not at LocalRect's corner, because SetSpan takes insets from the parent's lower
    // or left edge, wherever its pivot is.
    return padding.Shrink({0, 0, size.x, size.y});
}

void LineLayout::Describe(TypeBuilder<LineLayout>& type) {
    type.Base<LayoutGroup>().Field("spacing", &LineLayout::spacing).Field("align", &LineLayout::align);
}

std::optional<float> LineLayout::PreferredLength(int axis) {
    const auto children = LaidOutChildren();
    // Along the line the lengths and gaps add up; across it the longest child counts. Children of
    // 100 and 60 with a spacing of 10 and padding of 20 in total ask for 190 along a row.
    float length = axis == lineAxis ? GapsBetween(children.size(), spacing) : 0;
    for (const Ref<UiRect>& child : children) {
        const float own = DemandOf(*child, axis).length;
        length = axis == lineAxis ? length + own : std::max(length, own);
    }
    return length + Padding().Total()[axis];
}

void LineLayout::Arrange(int axis) {
    axis == lineAxis ? ArrangeAlong() : ArrangeAcross();
}

void LineLayout::ArrangeAlong() {
    auto children = LaidOutChildren();
    // Insets grow upwards, so a column is placed from its last child to its first.
    if (lineAxis == 1) std::ranges::reverse(children);
    const Rect inner = InnerArea();
    std::vector<Demand> demands;
    float spare = inner.Size()[lineAxis] - GapsBetween(children.size(), spacing);
    for (const Ref<UiRect>& child : children) spare -= demands.emplace_back(DemandOf(*child, lineAxis)).length;

    // Length that nobody took goes before the first child by the alignment's fraction. For two
    // fixed children of 100 with a spacing of 20 in 300 units, 80 is left; at a fraction of 0.5
    // they start at 40 and 160. A negative rest spills over the ends in the same proportion.
    float inset = inner.Min()[lineAxis] + Distribute(demands, spare) * FractionsOf(align)[lineAxis];
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->SetSpan(lineAxis, inset, demands[i].length);
        inset += demands[i].length + spacing;
    }
}

void LineLayout::ArrangeAcross() {
    const int axis = 1 - lineAxis;
    const Rect inner = InnerArea();
    for (const Ref<UiRect>& child : LaidOutChildren()) {
        const float length = child->Stretches(axis) ? inner.Size()[axis] : child->Size()[axis];
        child->SetSpan(axis, inner.Min()[axis] + (inner.Size()[axis] - length) * FractionsOf(align)[axis], length);
    }
}

void Grid::Describe(TypeBuilder<Grid>& type) {
    type.Base<LayoutGroup>()
        .Field("cell", &Grid::cell)
        .Field("spacing", &Grid::spacing)
        .Field("columns", &Grid::columns)
        .Field("align", &Grid::align);
}

glm::ivec2 Grid::CellCounts(int children) const {
    constexpr float kSlack = 1e-3f;
    // The last cell needs no gap after it, hence the extra spacing: 640 units hold (640 + 20) /
    // (200 + 20) = 3 cells. The slack keeps a quotient that rounding left just under a whole
    // number from losing a column.
    const int fitting = FloorToInt((InnerArea().width + spacing.x) / (cell.x + spacing.x) + kSlack);
    // No more columns than children, so the block that gets aligned has no empty columns, and at
    // least 1, as the next line divides by it. Seven children at 3 across make (7 + 2) / 3 = 3
    // rows; none make 0 rows.
    const int across = std::max(1, std::min(columns > 0 ? columns : fitting, children));
    return {across, (children + across - 1) / across};
}

Vec2 Grid::BlockSize(glm::ivec2 counts) const {
    // The clamp is for zero rows, which would otherwise give minus one spacing.
    return glm::max(Vec2(counts) * (cell + spacing) - spacing, 0.0f);
}

std::optional<float> Grid::PreferredLength(int axis) {
    return (BlockSize(CellCounts(static_cast<int>(LaidOutChildren().size()))) + Padding().Total())[axis];
}

void Grid::Arrange(int axis) {
    const auto children = LaidOutChildren();
    const int count = static_cast<int>(children.size());
    const glm::ivec2 counts = CellCounts(count);
    const Rect inner = InnerArea();
    const Vec2 corner = inner.Min() + (inner.Size() - BlockSize(counts)) * FractionsOf(align);
    for (int i = 0; i < count; ++i) {
        // Rows count from the bottom here, so the first row gets the highest index. With 3 columns
        // and 2 rows, child 4 lands in column 1 of row 0, the lower one.
        const Vec2 inset = corner + Vec2(i % counts.x, counts.y - 1 - i / counts.x) * (cell + spacing);
        children[i]->SetSpan(axis, inset[axis], cell[axis]);
    }
}

void LayoutItem::Describe(TypeBuilder<LayoutItem>& type) {
    type.Field("ignore", &LayoutItem::ignore).Field("grow", &LayoutItem::grow);
}

void Fitter::Describe(TypeBuilder<Fitter>& type) {
    type.Field("width", &Fitter::width).Field("height", &Fitter::height);
}

void Fitter::Arrange(int axis) {
    if (!(axis == 0 ? width : height)) return;
    // Where nothing on the object has a preferred length, the rectangle keeps its size.
    if (const std::optional<float> length = ContentLength(Owner(), axis)) OwnRect().SetLength(axis, *length);
}

}  // namespace engine
