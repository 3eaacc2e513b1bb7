/*
 * Turns the targets of scripts into places on the screen, and waits for them or taps them. PlaceOf
 * is the core: it returns the first matching inspectable component whose middle is on the screen,
 * or else looks inside a group of that name. IsPresent and IsOffered build on its answer, and
 * AwaitPlace repeats the question until the place holds still. ObjectAt and AllRoots also reach
 * objects that do not show, while ShownTexts tells a failed wait what was there instead.
 */
#include "drive/targets.h"

#include <algorithm>

#include "drive/driver.h"
#include "engine/base/text.h"
#include "engine/canvas/controls.h"
#include "engine/input/input.h"
#include "engine/scene/component.h"
#include "engine/scene/inspectable.h"
#include "engine/scene/scene.h"
#include "ui/core/ui_button.h"

namespace drive {
namespace {

using engine::Inspectable;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;

// Both prefixes must stay the same length: Matches cuts either of them off by the size of this
// one.
constexpr std::string_view kWholeText = "text=";
constexpr std::string_view kPartOfText = "text~";
constexpr float kRestingPixelsPerFrame = 0.5f;
constexpr double kLongestSettlingSeconds = 2;

bool NamesText(std::string_view target) {
    return target.starts_with(kWholeText) || target.starts_with(kPartOfText);
}

// Compares from the object upwards, taking one whole name off the end of the path at each step.
// Garage/Buy thus fits Menu/Garage/Buy but not Menu/Buy, and Buy does not fit an object named
// MyBuy.
bool PathEndsWith(const SceneObject& object, std::string_view path) {
    if (!path.ends_with(object.Name())) return false;
    path.remove_suffix(object.Name().size());
    if (path.empty()) return true;
    if (!path.ends_with('/')) return false;
    path.remove_suffix(1);
    // With no parent left, only an empty rest will do. A leading slash therefore ties a path to
    // the top: /Menu fits a root named Menu, but not a Menu further down.
    return object.Parent() ? PathEndsWith(*object.Parent(), path) : path.empty();
}

bool Matches(const Ref<Inspectable>& thing, std::string_view target) {
    if (!NamesText(target)) return PathEndsWith(thing.As<engine::Component>()->Owner(), target);
    // Line breaks become blanks, so a label of two lines, PLAY and NOW, is found with "text=play
    // now".
    const std::string shown = engine::ToUpper(engine::ReplaceAll(engine::Trim(thing->ShownText()), "\n", " "));
    const std::string wanted = engine::ToUpper(target.substr(kWholeText.size()));
    return target.starts_with(kWholeText) ? shown == wanted : engine::Contains(shown, wanted);
}

std::optional<Vec2> PlaceOnScreen(const Inspectable& thing) {
    const std::optional<Vec2> place = thing.ScreenPlace();
    // Clamping leaves a place unchanged only if it is on the screen, edges included: at 1280x720,
    // (1300, 300) becomes (1280, 300) and is turned down.
    if (place && *place == glm::clamp(*place, Vec2(0), engine::Screen().Size())) return place;
    return std::nullopt;
}

Vec2 ReadScreenShares(std::string_view target) {
    const std::vector<std::string> shares = engine::Split(target.substr(1), ',');
    const std::optional<float> x = engine::ParseFloat(shares.front()), y = engine::ParseFloat(shares.back());
    // The count is checked because a single share would be both front and back and pass as a pair.
    // On a screen of 1280x720, @0.25,0.5 gives (320, 360).
    if (shares.size() != 2 || !x || !y) engine::Fail("\"{}\" is not a place such as @0.25,0.5", target);
    return Vec2(*x, *y) * engine::Screen().Size();
}

// Searches depth first, a parent before its children, and takes inactive objects too, which
// ObjectAt relies on.
SceneObject* FindWithin(SceneObject& object, std::string_view path) {
    if (PathEndsWith(object, path)) return &object;
    for (int i = 0; i < object.ChildCount(); ++i) {
        if (SceneObject* found = FindWithin(object.Child(i), path)) return found;
    }
    return nullptr;
}

}  // namespace

std::optional<Vec2> PlaceOf(std::string_view target) {
    if (target.starts_with('@')) return ReadScreenShares(target);
    for (const Ref<Inspectable>& thing : engine::FindComponents<Inspectable>()) {
        if (!Matches(thing, target)) continue;
        // A match that is off the screen does not end the search, as a later one of the same name
        // may be on it.
        if (const std::optional<Vec2> place = PlaceOnScreen(*thing)) return place;
    }
    const Ref<SceneObject> group = NamesText(target) ? nullptr : engine::FindObject(target);
    // An object that is itself inspectable was already tried above without success, and its
    // children must not answer for it. Only a plain group is represented by the first thing inside
    // it that shows.
    if (!group || group->GetComponent<Inspectable>()) return std::nullopt;
    for (const Ref<Inspectable>& thing : group->GetComponentsInChildren<Inspectable>()) {
        if (const std::optional<Vec2> place = PlaceOnScreen(*thing)) return place;
    }
    return std::nullopt;
}

bool IsPresent(std::string_view target) {
    if (PlaceOf(target)) return true;
    const Ref<SceneObject> object = NamesText(target) ? nullptr : engine::FindObject(target);
    // Something inspectable in or under the object would have given PlaceOf its chance, so its
    // failure stands. Only an object without any counts as present just for being found.
    return object && !object->GetComponentInChildren<Inspectable>();
}

bool IsOffered(std::string_view target) {
    if (!PlaceOf(target)) return false;
    const Ref<SceneObject> object = NamesText(target) ? nullptr : engine::FindObject(target);
    // For a text target no object is looked up, so showing is enough.
    if (!object) return true;
    // The default screens grey a control out; the classic ones give their buttons a state of their own.
    if (const auto control = object->GetComponent<engine::Control>(); control && !control->IsInteractable())
        return false;
    const auto button = object->GetComponent<UIButton>();
    return !button || button->State() != UIButton::StateType::Disabled;
}

Vec2 AwaitPlace(Driver& driver, std::string_view target) {
    std::optional<Vec2> place, before;
    // Each call also stores its answer in `place`, which `rests` and the lines after the wait
    // read.
    const auto shows = [&] { return (place = PlaceOf(target)).has_value(); };
    const auto rests = [&] {
        before = place;
        driver.Frames();
        // At rest means seen both before and after the frame, less than half a pixel apart; a
        // target that vanishes in between is not at rest.
        return shows() && before && glm::distance(*place, *before) < kRestingPixelsPerFrame;
    };
    // Something that bobs for ever is tapped on the move.
    if (driver.Until(shows) && !target.starts_with('@')) {
        // Counted from the first sight of the target. When the time is up, the latest place is
        // used as it is; if the target has gone by then, `place` is empty and the call fails
        // below.
        const double deadline = driver.clock.Uptime() + kLongestSettlingSeconds;
        while (!rests() && driver.clock.Uptime() < deadline) continue;
    }
    if (!place) engine::Fail("{} is not on the screen, which shows: {}", target, ShownTexts());
    return *place;
}

void Tap(Driver& driver, Vec2 place) {
    engine::Input().QueueTouchDown(place);
    engine::Input().QueueTouchUp(place);
    // Both touches are queued at once, and two frames let the press and the release each have one
    // before Tap returns.
    driver.Frames(2);
}

SceneObject& ObjectAt(std::string_view path) {
    if (const Ref<SceneObject> active = engine::FindObject(path)) return *active;
    for (const Ref<SceneObject>& root : AllRoots()) {
        if (SceneObject* found = FindWithin(*root, path)) return *found;
    }
    engine::Fail("There is no object {}", path);
}

std::vector<Ref<SceneObject>> AllRoots() {
    std::vector<Ref<SceneObject>> roots;
    for (const Ref<engine::Scene>& scene : engine::Scenes().Loaded()) {
        std::ranges::copy(scene->Roots(), std::back_inserter(roots));
    }
    // Objects kept across scenes may be in no loaded scene's list, so they are reached through
    // their components. Most components lead to a root already listed; without the check below,
    // CountObjects would count such a tree many times over.
    for (const auto& component : engine::FindComponents<engine::Component>(engine::Inactive::Include)) {
        const Ref<SceneObject> root = component->Owner().Root();
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    return roots;
}

std::string ShownTexts() {
    std::vector<std::string> texts;
    for (const Ref<Inspectable>& thing : engine::FindComponents<Inspectable>()) {
        const std::string text = engine::ReplaceAll(thing->ShownText(), "\n", " ");
        if (!text.empty() && PlaceOnScreen(*thing)) texts.push_back('"' + text + '"');
    }
    return texts.empty() ? "no text" : engine::Join(texts, " ");
}

}  // namespace drive
