// The verbs that look into the game, and those that reach past the player to change it.

#include <cmath>

#include "drive/driver.h"
#include "drive/registry.h"
#include "drive/script.h"
#include "drive/targets.h"
#include "engine/base/text.h"
#include "engine/canvas/label.h"
#include "engine/engine.h"
#include "engine/platform/device.h"
#include "engine/scene/inspectable.h"
#include "support/scripted_platform.h"

namespace drive {
namespace {

using engine::Fail;
using engine::Object;
using engine::SceneObject;
using engine::Value;
using engine::ValueKind;

// Turns the text of a script's verbs into reads, writes and calls on live objects. A name is split
// at its last dot into a holder and a member; the holder is looked up among scene objects, their
// components or assets, and the member among declared fields or methods. Values read become text
// before they are compared, while literals to be written or passed are given a type first. The
// registrations at the end bind these functions to their verbs.
constexpr std::string_view kAxes = "xyz";

/// What "$asset", "Path" or "Path:Type" may mean; for a bare path, the object and then its components.
std::vector<Object*> Holders(std::string_view name) {
    // An asset is its own sole holder, so no component is searched and a colon in its name is not
    // split off.
    if (name.starts_with('$')) return {engine::Assets().Load<Object>(name.substr(1)).Get()};
    const std::vector<std::string> pathAndType = engine::Split(name, ':');
    const bool anyType = pathAndType.size() == 1;
    SceneObject& object = ObjectAt(pathAndType.front());
    std::vector<Object*> holders;
    if (anyType) holders.push_back(&object);
    for (const auto& component : object.Components()) {
        if (anyType || component->Type().name == pathAndType.back()) holders.push_back(component.get());
    }
    // Only a path with a type can get here, as a bare path has at least the object itself.
    if (holders.empty()) Fail("{} has no {}", object.Path(), pathAndType.back());
    return holders;
}

struct Member {
    explicit Member(std::string_view text) {
        // The last dot counts, so "Hud:Label.color.a" has the holder "Hud:Label.color" and the
        // name "a". Read relies on this to take a value apart from the outside in.
        const std::size_t dot = text.rfind('.');
        if (dot == text.npos) Fail("\"{}\" is neither a reading nor of the form Object.field", text);
        holder = text.substr(0, dot);
        name = engine::Name(text.substr(dot + 1));
    }

    std::pair<Object*, const engine::FieldInfo*> Field() const {
        // The first holder that declares the field wins: for a bare path the object comes before
        // its components, so a type is needed to reach a field that an earlier holder also
        // declares.
        for (Object* object : Holders(holder)) {
            if (const engine::FieldInfo* field = object->Type().FindField(name)) return {object, field};
        }
        Fail("{} has no field {}", holder, name.Text());
    }

    std::string holder;
    engine::Name name;
};

// The first text that isn't empty, in or below the object. Finding none gives empty text and not a
// failure, unlike ShownSizeOf, so a script can wait for a text to go.
std::string ShownTextOf(const SceneObject& object) {
    for (const auto& thing : object.GetComponentsInChildren<engine::Inspectable>()) {
        if (std::string text = thing->ShownText(); !text.empty()) return text;
    }
    return {};
}

/// The size that the first text in or below an object was fitted at, in canvas units: less than its own when it
/// shrank to fit.
float ShownSizeOf(const SceneObject& object) {
    for (const auto& text : object.GetComponentsInChildren<engine::TextGraphic>()) {
        if (!text->ShownText().empty()) return text->CurrentLayout().size;
    }
    Fail("{} shows no text", object.Path());
}

// Tries the registered readings first, as "time" has no dot and Member would refuse it. The three
// derived names come next, and so hide declared fields of the same name.
Value Read(const std::string& text) {
    if (const auto reading = Readings().find(text); reading != Readings().end()) return reading->second();
    const Member member(text);
    if (member.name == "shownText") return ShownTextOf(ObjectAt(member.holder));
    if (member.name == "shownSize") return ShownSizeOf(ObjectAt(member.holder));
    if (member.name == "worldPosition") return ObjectAt(member.holder).Position();

    // A dot left in the holder means that it names a field itself, as in "Hud:Label.color.a".
    // Without one, as in "Hud.a", the name is looked up as a declared field.
    if (member.name == "a" && engine::Contains(member.holder, ".")) {
        const Value colour = Read(member.holder);
        if (colour.Kind() == ValueKind::Colour) return colour.As<engine::Color>().a;
    }
    // The length check matters because find matches substrings: "xy" would otherwise pass for the
    // axis x.
    const std::size_t axis = member.name.Text().size() == 1 ? kAxes.find(member.name.Text()) : kAxes.npos;
    if (axis != kAxes.npos && engine::Contains(member.holder, ".")) {
        const Value vector = Read(member.holder);
        // A flat vector is widened with 0, so its z reads as 0.
        const bool flat = vector.Kind() == ValueKind::Vector2;
        return (flat ? engine::Vec3(vector.As<engine::Vec2>(), 0) : vector.As<engine::Vec3>())[static_cast<int>(axis)];
    }
    const auto [object, field] = member.Field();
    return field->Get(*object);
}

// The order decides the type: "500" becomes an int, and only what fails as an int is tried as 64
// bits and then as a float. What fits nothing stays text. Call picks a method by these types.
Value LiteralOf(const std::string& text) {
    if (text == "true" || text == "false") return text == "true";
    if (const std::optional<int> number = engine::ParseInt(text)) return *number;
    if (const std::optional<std::int64_t> number = engine::ParseLong(text)) return *number;
    if (const std::optional<float> number = engine::ParseFloat(text)) return *number;
    if (text.starts_with('$')) return engine::Assets().Load<Object>(text.substr(1));
    return text;
}

std::string TextOf(const Value& value) {
    return value.Kind() == ValueKind::Text ? value.As<std::string>() : value.ToString();
}

bool Compare(const std::string& left, const std::string& relation, const std::string& right) {
    if (relation == "has") return engine::Contains(left, right);
    const std::optional<double> a = engine::ParseDouble(left), b = engine::ParseDouble(right);
    // Two numbers compare by value, so "1.0" equals "1"; otherwise the texts must match exactly.
    // The outer comparison turns the result round for "!=".
    if (relation == "==" || relation == "!=") return (a && b ? *a == *b : left == right) == (relation == "==");
    if (!a || !b) Fail("\"{}\" {} \"{}\" needs two numbers", left, relation, right);
    if (relation == "<") return *a < *b;
    if (relation == "<=") return *a <= *b;
    if (relation == ">") return *a > *b;
    if (relation == ">=") return *a >= *b;
    Fail("\"{}\" is none of == != < <= > >= has", relation);
}

void Await(Driver& driver, const Arguments& arguments, double limitSeconds) {
    std::string seen;
    // Each check reads the value afresh, and keeps its text for the failure message.
    const auto holds = [&] { return Compare(seen = TextOf(Read(arguments[0])), arguments[1], arguments[2]); };
    if (!driver.Until(holds, limitSeconds)) {
        Fail("Expected {} {} {}, but it is {}", arguments[0], arguments[1], arguments[2], seen);
    }
}

void Expect(Driver& driver, const Arguments& arguments) {
    Await(driver, arguments, 0);
}

void Until(Driver& driver, const Arguments& arguments) {
    Await(driver, arguments, arguments.Number(3, Driver::kUsualPatienceSeconds));
}

void Print(Driver& driver, const Arguments& arguments) {
    driver.Launch();
    for (std::size_t i = 0; i < arguments.Count(); ++i) {
        fmt::print("{} = {}\n", arguments[i], TextOf(Read(arguments[i])));
    }
}

void Set(Driver& driver, const Arguments& arguments) {
    driver.Launch();
    const auto [object, field] = Member(arguments[0]).Field();
    // A text field takes the argument as it stands, so "500" or "true" isn't turned into a number
    // or a bool.
    field->Set(*object, field->codec->kind == ValueKind::Text ? Value(arguments[1]) : LiteralOf(arguments[1]));
}

void Call(Driver& driver, const Arguments& arguments) {
    driver.Launch();
    const Member member(arguments[0]);
    std::vector<Value> values;
    for (std::size_t i = 1; i < arguments.Count(); ++i) values.push_back(LiteralOf(arguments[i]));
    for (Object* object : Holders(member.holder)) {
        // The arguments take part in the search, so a holder whose method doesn't take them is
        // passed over for the next.
        if (const auto* method = object->Type().FindMethod(member.name, values)) return method->Call(*object, values);
    }
    Fail("{} has no method {} that takes these arguments", member.holder, member.name.Text());
}

void PrintBranch(const SceneObject& object, int depth, int depthLimit) {
    // The mark shows the object's own switch only: a child that is off merely through its parent
    // has none.
    std::string line = std::string(2 * depth, ' ') + object.Name() + (object.IsActiveSelf() ? "" : " (off)");
    for (const auto& component : object.Components()) line += " :" + component->Type().name;
    fmt::print("{}\n", line);
    // The limit counts levels below the start, so 3 prints up to four levels.
    if (depth >= depthLimit) return;
    for (int i = 0; i < object.ChildCount(); ++i) PrintBranch(object.Child(i), depth + 1, depthLimit);
}

void PrintTree(Driver& driver, const Arguments& arguments) {
    constexpr int kUsualDepth = 3;
    driver.Launch();
    if (arguments.Count() > 0) {
        return PrintBranch(ObjectAt(arguments[0]), 0, static_cast<int>(arguments.Number(1, kUsualDepth)));
    }
    // Without an object, each root is shown with its direct children only.
    for (const auto& root : AllRoots()) PrintBranch(*root, 0, 1);
}

void PrintTexts(Driver& driver, const Arguments&) {
    driver.Launch();
    fmt::print("{}\n", ShownTexts());
}

}  // namespace

// Answers with a bool where Expect would fail, though a value that can't be found still raises an
// error.
bool Holds(const std::string& value, const std::string& relation, const std::string& literal) {
    return Compare(TextOf(Read(value)), relation, literal);
}

DRIVE_READING("time", [] { return Value(engine::Time().Now()); });
// The last address that the game asked the browser to open, or nothing.
DRIVE_READING("opened-page", [] {
    // On any other kind of device the cast gives null, and the reading is empty.
    const auto* device = dynamic_cast<const test::ScriptedDevice*>(&engine::Shared<engine::Device>());
    return Value(device && !device->opened.empty() ? device->opened.back() : std::string());
});
DRIVE_READING("time-scale", [] { return Value(engine::Time().Scale()); });

DRIVE_VERB("expect VALUE RELATION LITERAL", "Fails unless it holds now: == != < <= > >= has.", Expect);
DRIVE_VERB("until VALUE RELATION LITERAL [SECONDS]", "Runs until it holds.", Until);
DRIVE_VERB("print VALUE...", "Prints values.", Print);
DRIVE_VERB("set FIELD LITERAL", "Writes a declared field.", Set);
DRIVE_VERB("call METHOD [LITERAL...]", "Calls a declared method: call $wallets/coins.Add 500.", Call);
DRIVE_VERB("tree [OBJECT] [DEPTH]", "Prints objects and their components.", PrintTree);
DRIVE_VERB("texts", "Prints every text that shows.", PrintTexts);

}  // namespace drive
