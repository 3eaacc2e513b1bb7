/*
 * Turns parsed recipe files into one Mesh. BuildRecipe reads the shared files and then the recipe
 * into a Builder, which gathers colours, names and parts before a shape is built. For every copy
 * of an entry, BuildEntry opens a scope, has BuildCopy make and finish the shape, places it and
 * merges it into the result. Groups, parts and decals lead back to BuildList, so entries nest. The
 * random numbers come from one running sequence unless an entry has a seed, so changing the order
 * of steps that roll changes how models look.
 */
#include "model/recipe.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "hash.h"
#include "model/shapes.h"

namespace bake {
namespace {

// Counts nested lists of groups, parts and decals. A part that uses itself fails at this depth
// instead of exhausting the stack.
constexpr int kDeepestNesting = 64;
constexpr float kDefaultCreaseDegrees = 50;

constexpr std::string_view kFileKeys[] = {"colors", "let", "parts", "shapes"};
constexpr std::string_view kPartKeys[] = {"params", "let", "shapes"};
constexpr std::string_view kModifiers[] = {"at",   "on",      "rotate", "scale", "mirror", "repeat", "step",
                                           "turn", "scatter", "area",   "color", "smooth", "rough",  "fade",
                                           "vary", "decals",  "node",   "if",    "let",    "seed"};

bool Holds(std::span<const std::string_view> names, std::string_view name) {
    return std::ranges::find(names, name) != names.end();
}

void CheckKeys(const Value& map, std::span<const std::string_view> known) {
    if (map.kind != Value::Kind::Map) map.Fail(fmt::format("expected a map of {}", fmt::join(known, ", ")));
    for (const Value& entry : map.items) {
        if (!Holds(known, entry.key)) entry.Fail(fmt::format("unknown key '{}'", entry.key));
    }
}

/// An entry's first key says what it is; the others are that shape's options, or modifiers.
void CheckOptions(const Value& entry, std::span<const std::string_view> options) {
    // Needs at least one item; BuildEntry turns empty maps away first.
    for (const Value& option : std::span(entry.items).subspan(1)) {
        if (!Holds(options, option.key) && !Holds(kModifiers, option.key)) {
            option.Fail(fmt::format("'{}' has no option '{}'", entry.items[0].key, option.key));
        }
    }
}

/// The entries of an optional map inside `map`.
std::span<const Value> EntriesOf(const Value& map, std::string_view key) {
    // The span looks into the map's own items, so the map must outlive it. A missing key gives an
    // empty one.
    const Value* inner = map.Find(key);
    if (!inner) return {};
    if (inner->kind != Value::Kind::Map) inner->Fail(fmt::format("'{}' must be a map", key));
    return inner->items;
}

void BindLets(const Value& map, Scope& scope) {
    // Bound one by one into the scope they are read in, so a later name can use an earlier one.
    for (const Value& entry : EntriesOf(map, "let")) scope.Bind(entry.key, entry, scope);
}

vec3 Vec3Or(const Value* value, const Scope& scope, vec3 fallback) {
    return value ? scope.Vec3(*value) : fallback;
}

glm::mat4 Translation(vec3 offset) {
    return glm::translate(glm::mat4(1), offset);
}

/// Degrees about x, y and z, applied in the game's order: z, x, y. A lone number turns about y.
vec3 ReadAngles(const Value* value, const Scope& scope) {
    if (!value) return vec3(0);
    return scope.Follow(*value).IsList() ? scope.Vec3(*value) : vec3(0, scope.Number(*value), 0);
}

glm::mat4 Rotation(vec3 degrees) {
    const vec3 angles = glm::radians(degrees);
    // Each rotate multiplies on the right, so the one written last, z, reaches a vertex first.
    const glm::mat4 yaw = glm::rotate(glm::mat4(1), angles.y, {0, 1, 0});
    return glm::rotate(glm::rotate(yaw, angles.x, {1, 0, 0}), angles.z, {0, 0, 1});
}

/// Shakes corners by up to `amount`, those that meet alike, so that no crack opens.
void Roughen(Mesh& mesh, vec3 amount, Dice& dice) {
    std::map<std::array<int, 3>, vec3> shifts;
    mesh.ForEachTriangle([&](Triangle& triangle) {
        for (Vertex& vertex : triangle) {
            // The key comes from the position before the shift, so neighbours still find the same
            // entry after this vertex has moved.
            const auto [shift, isNew] = shifts.try_emplace(WeldKey(vertex.position));
            // Braces fix the order of the three rolls as x, y, z; as arguments of a plain call,
            // their order would be up to the compiler.
            if (isNew) shift->second = vec3{dice.Between(-1, 1), dice.Between(-1, 1), dice.Between(-1, 1)} * amount;
            vertex.position += shift->second;
        }
        // Leaves flat normals, so smoothing has to follow. A triangle squashed to nothing keeps
        // its old normal.
        if (const vec3 normal = FaceNormal(triangle); normal != vec3(0)) {
            for (Vertex& vertex : triangle) vertex.normal = normal;
        }
    });
}

/// Blends towards a colour from the top of the mesh to its foot.
void Fade(Mesh& mesh, vec3 footColor) {
    const Bounds bounds = mesh.Measure();
    // A level mesh would divide by zero below.
    if (bounds.max.y == bounds.min.y) return;
    mesh.ForEachTriangle([&](Triangle& triangle) {
        for (Vertex& vertex : triangle) {
            // In a mesh from y = 0 to 4, a vertex at 1 has a rise of 0.25: a quarter its own
            // colour, three quarters the foot's.
            const float rise = (vertex.position.y - bounds.min.y) / (bounds.max.y - bounds.min.y);
            vertex.paint.color = glm::mix(footColor, vertex.paint.color, rise);
        }
    });
}

void Vary(Mesh& mesh, float amount, Dice& dice) {
    mesh.ForEachTriangle([&](Triangle& triangle) {
        // One roll a triangle, so each is evenly shaded; an amount of 0.1 gives factors from 0.9
        // to 1.1.
        const float shade = 1 + dice.Between(-amount, amount);
        for (Vertex& vertex : triangle) vertex.paint.color = glm::clamp(vertex.paint.color * shade, 0.0f, 1.0f);
    });
}

/// Makes the mesh a child of an empty one. "Lamp#" takes the number of the copy.
Mesh WrapInNode(Mesh mesh, const Value& name, const Scope& scope) {
    mesh.name = scope.Word(name);
    // Without the number, copies would share a name and Merge would fold them into one node. Where
    // no counter is in sight, the # stays.
    if (mesh.name.ends_with('#') && scope.Find("i")) mesh.name.replace(mesh.name.size() - 1, 1, scope.Find("i")->word);
    // The copy is still at the origin here; the transforms that follow carry the pivot along with
    // the vertices.
    mesh.pivot = vec3(0);
    Mesh parent;
    parent.children.push_back(std::move(mesh));
    return parent;
}

// Scales, then rotates, then shifts. The order matters to `on`, which measures the mesh as it is
// finally turned.
void Place(Mesh& mesh, const Value& entry, const Value* position, const Scope& scope) {
    const vec3 scale = Vec3Or(entry.Find("scale"), scope, vec3(1));
    // Such a matrix has no inverse, which Transform needs for the normals.
    if (scale.x * scale.y * scale.z == 0) entry.Fail("a scale of 0 leaves nothing");
    mesh.Transform(glm::scale(Rotation(ReadAngles(entry.Find("rotate"), scope)), scale));
    vec3 offset = Vec3Or(position, scope, vec3(0));
    // Puts the lowest point at the given height: with a foot at -0.5 and a position at y = 2, the
    // offset is 2.5 and the foot ends at 2.
    if (entry.Find("on")) offset.y -= mesh.Measure().min.y;
    if (const Value* area = entry.Find("area")) {
        const std::vector<float> sizes = scope.Numbers(*area, 2, 3);
        // One or two numbers spread over x and z only; three include the height.
        const vec3 size(sizes.front(), sizes.size() == 3 ? sizes[1] : 0, sizes.back());
        // Centred on the position, so a size of 4 shifts by -2 up to 2.
        offset += (vec3{scope.dice->Roll(), scope.dice->Roll(), scope.dice->Roll()} - 0.5f) * size;
    }
    mesh.Transform(Translation(offset));
}

// Each axis mirrors what the ones before it made, so "xz" ends with four images. Nodes in the
// images keep their names, so Merge adds their triangles to the original node.
void AddMirrorImages(Mesh& mesh, const Value& axes) {
    if (axes.word.empty() || axes.word.find_first_not_of("xyz") != std::string::npos) {
        axes.Fail("'mirror' takes axes, as x or xz");
    }
    for (const char axis : axes.word) {
        glm::mat4 flip(1);
        flip[axis - 'x'][axis - 'x'] = -1;
        Mesh image = mesh;
        image.Transform(flip);
        mesh.Merge(std::move(image));
    }
}

/// The one position that an entry gives (null for none), or each of a list of them.
std::vector<const Value*> PositionsOf(const Value& entry, const Scope& scope) {
    const Value* position = entry.Find("on") ? entry.Find("on") : entry.Find("at");
    // Looks at the first item only: [1, 0, 2] is one position, [[1, 0, 2], [3, 0, 2]] is two. With
    // no position the list holds a single null, so the caller's loop still runs once.
    if (!position || !scope.Follow(scope.List(*position, 1)[0]).IsList()) return {position};
    std::vector<const Value*> positions;
    for (const Value& each : scope.List(*position)) positions.push_back(&each);
    return positions;
}

/// How many copies an entry makes along each of the three counters i, j and k.
struct Repetition {
    Repetition(const Value& entry, const Scope& scope) {
        // `repeat` wins over `scatter`; both are read alike.
        const Value* count = entry.Find("repeat") ? entry.Find("repeat") : entry.Find("scatter");
        if (!count) return;
        isGrid = scope.Follow(*count).IsList();
        isRepeated = true;
        for (int axis = 0; axis < (isGrid ? 3 : 1); ++axis) {
            // 0 is allowed: the total is then 0, so Enter isn't reached and doesn't divide by it.
            counts[axis] = scope.Count(isGrid ? scope.List(*count, 3)[axis] : *count, 0);
        }
        step = Vec3Or(entry.Find("step"), scope, vec3(0));
        turn = ReadAngles(entry.Find("turn"), scope);
    }

    int Total() const { return counts.x * counts.y * counts.z; }

    /// Names the counters of one copy, and gives the move that puts it in its place.
    glm::mat4 Enter(int copy, Scope& scope) const {
        // Counts i fastest, then j, then k: with counts of 2, 3 and 1, copy 5 is at i = 1, j = 2,
        // k = 0.
        const vec3 cell(copy % counts.x, copy / counts.x % counts.y, copy / (counts.x * counts.y));
        // An entry without a count leaves the names alone, so inside a repeated group it still
        // sees the group's i.
        if (isRepeated) scope.Bind("i", cell.x);
        if (isGrid) {
            scope.Bind("j", cell.y);
            scope.Bind("k", cell.z);
        }
        // In a plain row i drives all three axes: a step of [1, 0.5, 0] puts copy 2 at (2, 1, 0).
        // The copy is already at its own position when it turns about the origin, so `at: [2, 0,
        // 0]` with a turn of 60 makes a ring.
        return Translation(step * (isGrid ? cell : vec3(cell.x))) * Rotation(turn * cell.x);
    }

    glm::ivec3 counts{1};
    bool isRepeated = false;
    bool isGrid = false;
    vec3 step{0};
    vec3 turn{0};
};

class Builder {
public:
    explicit Builder(std::uint64_t seed) : dice(seed), globals(dice) {}

    /// Takes in a file's colours, names and parts.
    const Value& Read(const std::filesystem::path& path) {
        const Value& file = files.emplace_back(Value::Load(path));
        CheckKeys(file, kFileKeys);
        // Colours are worked out before this file's own `let`, so they can use only names from
        // files read earlier.
        for (const Value& color : EntriesOf(file, "colors")) globals.DefineColor(color.key, color);
        BindLets(file, globals);
        for (const Value& part : EntriesOf(file, "parts")) {
            if (FindShape(part.key) || part.key == "group")
                part.Fail(fmt::format("'{}' is a built-in shape", part.key));
            // A part may also be a bare list of shapes, with no params or lets.
            if (!part.IsList()) CheckKeys(part, kPartKeys);
            // Replaces an earlier part of that name. Parts are looked up when used, so they may
            // refer to ones defined later.
            parts[part.key] = &part;
        }
        return file;
    }

    Mesh Build(const Value& file) { return BuildList(ShapesOf(file), globals); }

private:
    static const Value& ShapesOf(const Value& owner) {
        const Value* shapes = owner.IsList() ? &owner : owner.Find("shapes");
        if (!shapes) owner.Fail("there are no 'shapes'");
        return *shapes;
    }

    Mesh BuildList(const Value& list, const Scope& scope) {
        if (++depth > kDeepestNesting) list.Fail("parts nest without end");
        Mesh mesh;
        // Entries that name the same node end up in one.
        for (const Value& entry : scope.List(list)) mesh.Merge(BuildEntry(entry, scope));
        --depth;
        return mesh;
    }

    /// All the copies of an entry, placed and mirrored.
    Mesh BuildEntry(const Value& entry, const Scope& outer) {
        if (entry.kind != Value::Kind::Map || entry.items.empty()) entry.Fail("expected a shape, as {box: 1}");
        Scope scope = outer.Inner();
        std::optional<Dice> ownDice;
        // Its own dice keep the entry's look from depending on rolls made before it, and leave the
        // outer sequence where it was for what comes after. They live as long as the scope that
        // points to them.
        if (const Value* seed = entry.Find("seed"))
            scope.dice = &ownDice.emplace(Hash(fmt::to_string(outer.Number(*seed))));

        Mesh mesh;
        // Read once, before a counter is bound, so a count can't depend on the entry's own i.
        const Repetition repetition(entry, scope);
        for (const Value* position : PositionsOf(entry, scope)) {
            for (int index = 0; index < repetition.Total(); ++index) {
                Scope copyScope = scope.Inner();
                const glm::mat4 move = repetition.Enter(index, copyScope);
                // After the counters and inside the loop, so lets can use i and random ones are
                // drawn anew for each copy.
                BindLets(entry, copyScope);
                // After the lets, so the condition can use them; a copy that is left out has still
                // used up their rolls.
                if (const Value* condition = entry.Find("if"); condition && copyScope.Number(*condition) == 0) continue;
                Mesh copy = BuildCopy(entry, copyScope);
                // Placed first, then moved by the repetition. The numbers of the position are read
                // in the copy's scope, so they may use i.
                Place(copy, entry, position, copyScope);
                copy.Transform(move);
                mesh.Merge(std::move(copy));
            }
        }
        if (const Value* axes = entry.Find("mirror")) AddMirrorImages(mesh, *axes);
        return mesh;
    }

    /// One copy of an entry, finished but still at the origin.
    Mesh BuildCopy(const Value& entry, Scope& scope) {
        // Set before building, so that shapes nested inside inherit it unless they name their own.
        if (const Value* color = entry.Find("color")) scope.paint = scope.Color(*color);
        if (const Value* smooth = entry.Find("smooth")) {
            // A number is the angle itself, and 0 turns inherited smoothing off.
            scope.creaseDegrees = smooth->word == "true" ? kDefaultCreaseDegrees : scope.Number(*smooth);
        }
        Mesh mesh = BuildBare(entry, scope);
        if (const Value* rough = entry.Find("rough")) Roughen(mesh, scope.Vec3(*rough), *scope.dice);
        const std::string& kind = entry.items[0].key;
        // Only single shapes: those inside a group or part inherit the angle and have been
        // smoothed one by one. Has to follow Roughen, which resets the normals.
        if (scope.creaseDegrees > 0 && FindShape(kind) && kind != "decal") mesh.Smooth(scope.creaseDegrees);
        if (const Value* foot = entry.Find("fade")) Fade(mesh, scope.Color(*foot).color);
        if (const Value* vary = entry.Find("vary")) Vary(mesh, scope.Number(*vary), *scope.dice);
        if (const Value* decals = entry.Find("decals")) {
            // The decals are built against the finished mesh and merged only afterwards, so they
            // don't lie on each other, and fading and varying leave their colours alone.
            Scope onMesh = scope.Inner();
            onMesh.canvas = &mesh;
            mesh.Merge(BuildList(*decals, onMesh));
        }
        const Value* name = entry.Find("node");
        return name ? WrapInNode(std::move(mesh), *name, scope) : mesh;
    }

    Mesh BuildBare(const Value& entry, const Scope& scope) {
        const Value& head = entry.items[0];
        if (const ShapeKind* shape = FindShape(head.key)) {
            CheckOptions(entry, shape->options);
            return shape->build({entry, head, scope});
        }
        if (head.key == "group") {
            CheckOptions(entry, {});
            // Passes the scope on as it is, so the group's shapes see its lets, counters and
            // paint.
            return BuildList(head, scope);
        }
        return BuildPart(entry, scope);
    }

    /// `{tree: {height: 6}}`, or `{part: oak|pine, with: {height: 6}}` when the name must be worked out.
    Mesh BuildPart(const Value& entry, const Scope& caller) {
        const Value& head = entry.items[0];
        const bool isIndirect = head.key == "part";
        constexpr std::string_view kWith[] = {"with"};
        const std::string name = isIndirect ? caller.Word(head) : head.key;
        const auto found = parts.find(name);
        if (found == parts.end()) head.Fail(fmt::format("unknown shape or part '{}'", name));
        // Only the indirect form may have a `with`; otherwise the span of extra options is empty.
        CheckOptions(entry, std::span(kWith).first(isIndirect));
        const Value& part = *found->second;

        // A head with an empty word has no arguments. Whatever else stands there must be a map, or
        // EntriesOf fails.
        const bool hasArguments = isIndirect || !head.IsWord() || !head.word.empty();
        const std::span<const Value> arguments =
            hasArguments ? EntriesOf(entry, isIndirect ? "with" : name) : std::span<const Value>();
        const std::span<const Value> params = EntriesOf(part, "params");
        for (const Value& argument : arguments) {
            if (std::ranges::find(params, argument.key, &Value::key) == params.end()) {
                argument.Fail(fmt::format("'{}' has no parameter '{}'", name, argument.key));
            }
        }
        // Inside the caller's scope, so a part also sees the caller's names, paint and smoothing.
        Scope scope = caller.Inner();
        for (const Value& param : params) {
            const auto argument = std::ranges::find(arguments, param.key, &Value::key);
            if (argument == arguments.end()) {
                // Defaults are worked out in the part's scope and may use the parameters before
                // them.
                scope.Bind(param.key, param, scope);
            } else {
                // Arguments are worked out where they were written, so in {tree: {height: height}}
                // the second height is the caller's.
                scope.Bind(param.key, *argument, caller);
            }
        }
        BindLets(part, scope);
        return BuildList(ShapesOf(part), scope);
    }

    // Declared before `globals`, which keeps a pointer to it.
    Dice dice;
    Scope globals;
    // A deque, because it leaves its elements in place as it grows: `parts` and the references
    // that Read returns point into them.
    std::deque<Value> files;
    std::map<std::string, const Value*> parts;
    int depth = 0;
};

}  // namespace

Mesh BuildRecipe(const std::filesystem::path& recipe, std::span<const std::filesystem::path> shared) {
    const std::string name = recipe.stem().string();
    // Seeded by the file's name, so a recipe comes out the same each time, whatever else is built;
    // renaming it changes the rolls.
    Builder builder(Hash(name));
    for (const std::filesystem::path& file : shared) builder.Read(file);
    Mesh mesh = builder.Build(builder.Read(recipe));
    mesh.name = name;
    return mesh;
}

}  // namespace bake
