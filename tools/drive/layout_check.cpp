// Finds text that is drawn where it does not belong: out of the panel that holds it, across another text, or half over
// a picture beside it; and a panel, card or arrow drawn over the car that the screen shows the player. Both kinds of
// screen are looked at, the canvas widgets and the sprite UI.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>

#include "drive/driver.h"
#include "drive/ink_shares.h"
#include "drive/registry.h"
#include "drive/targets.h"
#include "engine/base/text.h"
#include "engine/canvas/canvas.h"
#include "engine/canvas/label.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/text/text_mesh.h"
#include "gui/effects/displays.h"
#include "gui/layouts/scrolling_menu.h"
#include "ui/core/ui_page.h"
#include "ui/core/ui_popup.h"
#include "ui/core/ui_text_field.h"
#include "vehicles/player/player_kinematics.h"

namespace drive {
namespace {

using Brindlewick::Gui::Runtime::Layouts::ScrollingMenu::ScrollingMenuItem;
using engine::Rect;
using engine::Ref;
using engine::SceneObject;
using engine::Vec2;

/// How far ink may reach past a line without it counting, in pixels: the edges of the letters' fields are soft.
constexpr float kSlackPixels = 1;
/// The room that a text keeps from its neighbours, in ems: closer, and it reads as touching them.
constexpr float kClearanceEms = 0.2f;
/// A picture fainter than this is a wash or a glow, which may lie under a text.
constexpr float kSolidAlpha = 0.5f;
/// A branch fading in or out is on its way somewhere; it is judged once it stands.
constexpr float kSteadyAlpha = 0.99f;

using Corners = std::array<Vec2, 4>;

Rect BoxAround(const Corners& corners) {
    Vec2 low = corners[0], high = corners[0];
    for (const Vec2& corner : corners) low = glm::min(low, corner), high = glm::max(high, corner);
    return Rect::Around(low, high);
}

Corners CornersOf(const Rect& rect) {
    return {rect.Min(), Vec2(rect.x, rect.Max().y), rect.Max(), Vec2(rect.Max().x, rect.y)};
}

/// Where something comes among what a frame draws, as far as that can be told. The cameras draw first, each in turn,
/// and the canvases that have none then draw over all of them; the canvases of one camera, or those over all, draw by
/// order, and those of the same order as they were shown.
struct Turn {
    const engine::Canvas* canvas = nullptr;  ///< The canvas that draws it: the nearest one that sorts itself.
    const engine::Camera* camera = nullptr;  ///< The camera that draws it; none for a canvas over every camera.
    int order = 0;
    std::uint64_t serial = 0;
};

/// Whether one thing is surely drawn over another. Among the sprites of the cameras, and between them and the canvases
/// of the cameras, the turns are not told here.
bool DrawnOver(const Turn& over, const Turn& under) {
    if (!over.canvas || over.canvas == under.canvas) return false;
    if (!over.camera && under.camera) return true;
    const bool sameRun = under.canvas && under.camera == over.camera;
    return sameRun && std::pair(over.order, over.serial) > std::pair(under.order, under.serial);
}

Turn TurnOf(const SceneObject& object) {
    Ref<engine::Canvas> canvas = engine::Canvas::Of(object);
    while (canvas && !canvas->SortsItself() && canvas->Owner().Parent()) {
        canvas = engine::Canvas::Of(*canvas->Owner().Parent());
    }
    if (!canvas) return {};
    return {canvas.Get(), canvas->RenderCamera().Get(), canvas->Order(), engine::DrawableSet::SerialOf(*canvas)};
}

/// Something drawn on the screen, in pixels from the bottom left.
struct Element {
    Ref<SceneObject> object;
    Corners corners;
    std::string text;    ///< Empty for a picture.
    bool solid = false;  ///< A picture that hides what it crosses; a glow or a wash of colour may lie under a text.
    /// A text is judged in its own space, so that a turned one is seen as turned.
    std::function<Vec2(Vec2)> screenToLocal;
    Rect local;    ///< In that space.
    float em = 0;  ///< The text's size there.
    /// Part of a dialog held before the screen, as a popup of the sprite UI is, or a shade that keeps every touch off
    /// the screen behind it.
    bool dialog = false;
    Turn turn;
    bool moving = false;  ///< Not where it was a frame ago: a fault that it takes part in may be a passing moment.

    bool IsText() const { return !text.empty(); }
    Rect Box() const { return BoxAround(corners); }
};

Corners OnScreen(const engine::UiRect& rect, const Rect& local) {
    Corners corners = CornersOf(local);
    for (Vec2& corner : corners) corner = rect.LocalToScreen(corner);
    return corners;
}

Corners OnScreen(const engine::Camera& camera, const SceneObject& object, const Rect& local) {
    Corners corners = CornersOf(local);
    for (Vec2& corner : corners) corner = Vec2(camera.WorldToScreen(object.PointToWorld({corner, 0})));
    return corners;
}

std::string OneLine(const std::string& text) {
    return engine::ReplaceAll(engine::Trim(text), "\n", " ");
}

Rect ScreenRect() {
    return {0, 0, engine::Screen().Size().x, engine::Screen().Size().y};
}

/// A face that runs to another colour is as opaque as the two on average: a shade that fades out is a wash.
float Opacity(const engine::Graphic& graphic) {
    const float alpha = graphic.GetColor().a;
    const auto* image = dynamic_cast<const engine::Image*>(&graphic);
    const std::optional<engine::Color> gradient = image ? image->Panel().gradient : std::nullopt;
    return gradient && !image->GetSprite() ? alpha * (1 + gradient->a) / 2 : alpha;
}

void AddCanvasElements(std::vector<Element>& elements) {
    for (const Ref<engine::Graphic>& graphic : engine::FindComponents<engine::Graphic>()) {
        if (graphic.As<engine::TouchArea>() || graphic->GetColor().a <= 0) continue;
        if (graphic->FadeAlpha() < kSteadyAlpha) continue;
        if (!graphic->PlaceOnScreen()) continue;
        if (engine::Canvas::InheritedAt(graphic->Owner(), false).tint.a < kSteadyAlpha) continue;
        const engine::UiRect& rect = graphic->OwnRect();
        if (const auto label = graphic.As<engine::TextGraphic>()) {
            const std::string text = OneLine(label->ShownText());
            const Rect ink = label->InkRect();
            if (!text.empty()) {
                const Ref<engine::UiRect> frame = graphic->Owner().GetComponent<engine::UiRect>();
                const auto toLocal = [frame](Vec2 point) { return frame->ScreenToLocal(point).value_or(point); };
                const float em = label->CurrentLayout().size;
                elements.push_back({graphic->Owner(), OnScreen(rect, ink), text, false, toLocal, ink, em, false,
                                    TurnOf(graphic->Owner())});
            }
        } else {
            Element element{graphic->Owner(), OnScreen(rect, rect.LocalRect()), {}, Opacity(*graphic) >= kSolidAlpha};
            element.dialog = element.Box().Contains(ScreenRect()) && graphic->IsTouchable() &&
                             engine::Canvas::InheritedAt(graphic->Owner(), false).takesTouches;
            element.turn = TurnOf(graphic->Owner());
            elements.push_back(std::move(element));
        }
    }
}

/// The sprite UI draws through orthographic cameras; sprites in the world are scenery.
Ref<engine::Camera> FlatCameraFor(const SceneObject& object) {
    const Ref<engine::Camera> camera = engine::Camera::Showing(object.Layer());
    return camera && camera->orthographic ? camera : nullptr;
}

void AddSpriteElements(std::vector<Element>& elements, InkShares& inkShares) {
    for (const Ref<engine::SpriteRenderer>& sprite : engine::FindComponents<engine::SpriteRenderer>()) {
        const Ref<engine::Camera> camera = FlatCameraFor(sprite->Owner());
        if (!camera || !sprite->ScreenPlace() || !sprite->sprite->texture) continue;
        const engine::Bounds bounds = sprite->LocalBounds();
        const Rect area = Rect::Around(Vec2(bounds.center - bounds.extents), Vec2(bounds.center + bounds.extents));
        Rect share = inkShares.Of(sprite->sprite);
        if (sprite->flipX) share.x = 1 - share.Max().x;
        if (sprite->flipY) share.y = 1 - share.Max().y;
        const Rect ink = Rect::Around(area.Min() + share.Min() * area.Size(), area.Min() + share.Max() * area.Size());
        Element element{sprite->Owner(), OnScreen(*camera, sprite->Owner(), ink), {}, sprite->color.a >= kSolidAlpha};
        element.dialog = bool(sprite->Owner().GetComponentInParent<UIPopup>());
        element.turn.camera = camera.Get();
        elements.push_back(std::move(element));
    }
    // A field's letters live on an object of their own, outside the page; they are judged where the field stands.
    for (const Ref<UITextField>& field : engine::FindComponents<UITextField>()) {
        const Ref<engine::TextMesh> mesh = field->Mesh();
        if (!mesh || !mesh->ScreenPlace()) continue;
        const Ref<engine::Camera> camera = FlatCameraFor(mesh->Owner());
        const std::string text = OneLine(mesh->ShownText());
        if (!camera || text.empty()) continue;
        const auto toLocal = [camera, mesh](Vec2 point) {
            const engine::Vec3 world = camera->ScreenToWorld({point, camera->nearClip});
            return Vec2(glm::inverse(mesh->Owner().WorldMatrix()) * engine::Vec4(world, 1));
        };
        const Rect ink = mesh->LocalInk();
        elements.push_back({field->Owner(), OnScreen(*camera, mesh->Owner(), ink), text, false, toLocal, ink,
                            mesh->characterSize, false, Turn{.camera = camera.Get()}});
    }
}

bool IsWithin(const SceneObject& object, const SceneObject& ancestor) {
    if (&object == &ancestor) return true;
    return object.Parent() && IsWithin(*object.Parent(), ancestor);
}

std::string PathOf(const SceneObject& object) {
    return object.Parent() ? PathOf(*object.Parent()) + "/" + object.Name() : object.Name();
}

Rect Shrunk(Rect box, float by) {
    const Vec2 low = box.Min() + by, high = glm::max(box.Max() - by, low);
    return Rect::Around(low, high);
}

class Inspection {
public:
    /// Things shrunk to nothing, as a popup is before it opens, are not there to a player.
    explicit Inspection(const std::vector<Element>& all) {
        std::ranges::copy_if(all, std::back_inserter(elements),
                             [](const Element& e) { return e.Box().width >= 1 && e.Box().height >= 1; });
    }

    std::vector<std::string> Faults() {
        for (const Element& text : elements) {
            if (text.IsText()) Judge(text);
        }
        return faults;
    }

private:
    /// The nearest picture at or above the text's object: what it is written on.
    /// One that is smaller than the text, or that misses its middle, is an icon that the text labels, and the search
    /// goes on above it.
    const Element* PanelOf(const Element& text) const {
        for (Ref<SceneObject> at = text.object; at; at = at->Parent()) {
            const auto found = std::ranges::find_if(elements, [&](const Element& e) {
                const Rect room = SeenFrom(text, e.corners);
                const Vec2 need = text.local.Size();
                return !e.IsText() && e.object == at && room.width >= need.x && room.height >= need.y &&
                       room.Contains(text.local.Center());
            });
            if (found != elements.end()) return &*found;
        }
        return nullptr;
    }

    /// Where the corners fall in the text's space, or on the screen for a text that has no rectangle.
    static Rect SeenFrom(const Element& text, const Corners& corners) {
        Corners local = corners;
        for (Vec2& corner : local) corner = text.screenToLocal(corner);
        const Vec2 up = local[1] - local[0], across = local[3] - local[0];
        if (std::abs(up.x) < kSlackPixels && std::abs(across.y) < kSlackPixels) return BoxAround(local);
        // Turned against the text, as a spinning wheel is: judged by the round that it keeps whatever its turn.
        const float radius = std::min(glm::length(up), glm::length(across)) / 2;
        const Vec2 middle = (local[0] + local[2]) / 2.0f;
        return Rect::Around(middle - radius, middle + radius);
    }

    static float SlackFor(const Element& text) {
        const float unitsPerPixel = glm::distance(text.screenToLocal({1, 0}), text.screenToLocal({0, 0}));
        return kSlackPixels * unitsPerPixel;
    }

    /// The page or popup of the sprite UI that an object is part of, if any.
    static const SceneObject* ScreenOf(const SceneObject& object) {
        for (const SceneObject* at = &object; at; at = at->Parent().Get()) {
            if (at->GetComponent<UIPage>() || at->GetComponent<UIPopup>()) return at;
        }
        return nullptr;
    }

    /// Whether something is set among the same things as a text with no panel of its own: its page or popup of the
    /// sprite UI, or its canvas. A text of the sprite UI that is part of neither, as a flyer's is, floats over every
    /// page that shows, and so over the HUD's panels; a popup stands over it in turn, and hides what it covers.
    static bool SetAmong(const Element& text, const SceneObject& other) {
        if (const SceneObject* screen = ScreenOf(*text.object)) return IsWithin(other, *screen);
        const bool floats = bool(text.object->GetComponent<UITextField>());
        const SceneObject* screen = ScreenOf(other);
        return IsWithin(other, text.object->Root()) || (floats && screen && screen->GetComponent<UIPage>());
    }

    void Judge(const Element& text) {
        const Rect ink = Shrunk(text.local, SlackFor(text));
        const Element* panel = PanelOf(text);
        if (!SeenFrom(text, panel ? panel->corners : CornersOf(ScreenRect())).Contains(ink)) {
            Note(text, panel, panel ? fmt::format("leaves its panel {}", PathOf(*panel->object)) : "leaves the screen");
        }
        const auto inScope = [&](const Element& other) {
            return panel ? IsWithin(*other.object, *panel->object) : SetAmong(text, *other.object);
        };
        const auto beside = [&](const Element& other) {
            return &other != &text && other.object != text.object && inScope(other) &&
                   !IsWithin(*text.object, *other.object);
        };
        // A picture beside the text that holds all of it is a plate that the text is written on, as a badge's number
        // or a button's word is, or else a cover that hides it. Either way, what that plate overlaps is no fault of
        // the text, and what lies on the plate is no neighbour of it.
        std::vector<const SceneObject*> plates;
        for (const Element& other : elements) {
            if (beside(other) && !other.IsText() && other.solid && SeenFrom(text, other.corners).Contains(ink)) {
                plates.push_back(other.object.Get());
            }
        }
        const auto onPlate = [&](const Element& other) {
            return std::ranges::any_of(plates,
                                       [&](const SceneObject* plate) { return IsWithin(*other.object, *plate); });
        };
        const Rect room = Shrunk(ink, -kClearanceEms * text.em);
        // A picture as tall as the panel that runs from one of its sides is a coat of it, such as the fill of a bar
        // that the text is written on. One as tall that stands clear of both sides is a divider, and one as wide is a
        // rule across: each must keep off the text's lines.
        const auto coatsPanel = [&](const Element& other) {
            if (!panel || other.IsText()) return false;
            const Rect seen = SeenFrom(text, other.corners), whole = SeenFrom(text, panel->corners);
            const float slack = SlackFor(text);
            const bool asTall = std::abs(seen.height - whole.height) < slack;
            const bool fromASide = std::abs(seen.x - whole.x) < slack || std::abs(seen.Max().x - whole.Max().x) < slack;
            return asTall && fromASide;
        };
        for (const Element& other : elements) {
            if (!beside(other) || onPlate(other) || coatsPanel(other)) continue;
            const Rect seen = SeenFrom(text, other.corners);
            if (!seen.Overlaps(room)) continue;
            if (other.IsText()) {
                // Each pair once; the same words in the same place draw as one.
                const bool same =
                    other.text == text.text && glm::distance(seen.Center(), ink.Center()) < kClearanceEms * text.em;
                if (!same && pairs.insert(std::minmax(&text, &other)).second) {
                    Note(text, &other,
                         fmt::format("{} \"{}\" at {}", seen.Overlaps(ink) ? "crosses" : "crowds", other.text,
                                     PathOf(*other.object)));
                }
            } else if (other.solid && plates.empty() && !seen.Contains(ink)) {
                Note(text, &other,
                     fmt::format("{} {}", seen.Overlaps(ink) ? "crosses" : "crowds", PathOf(*other.object)));
            }
        }
        JudgeCover(text, ink, beside);
    }

    /// What a canvas drawn later lays over a text hides it, wherever that canvas stands. A dialog, or a picture as
    /// large as the screen, hides all that lies under it: then the text is out of sight, and no fault.
    void JudgeCover(const Element& text, const Rect& ink, const auto& beside) {
        const auto hidesAll = [&](const Element& other) {
            return other.dialog || (other.solid && other.Box().Contains(ScreenRect()));
        };
        const auto over = [&](const Element& other) { return DrawnOver(other.turn, text.turn); };
        if (std::ranges::any_of(elements, [&](const Element& other) { return over(other) && hidesAll(other); })) {
            return;
        }
        std::vector<const Element*> covers;
        for (const Element& other : elements) {
            if (!over(other) || beside(other) || !(other.IsText() || other.solid)) continue;
            if (SeenFrom(text, other.corners).Overlaps(ink)) covers.push_back(&other);
        }
        // What is written on a cover is named with it.
        for (const Element* cover : covers) {
            const bool onAnother = std::ranges::any_of(covers, [&](const Element* other) {
                return other->object != cover->object && IsWithin(*cover->object, *other->object);
            });
            if (onAnother) continue;
            Note(text, cover,
                 cover->IsText() ? fmt::format("lies under \"{}\" at {}", cover->text, PathOf(*cover->object))
                                 : fmt::format("lies under {}", PathOf(*cover->object)));
        }
    }

    /// A fault between two things counts where both stand still, or where the screen is given no time to settle.
    void Note(const Element& text, const Element* with, const std::string& what) {
        if (text.moving || (with && with->moving)) return;
        faults.push_back(fmt::format("\"{}\" at {} {}", text.text, PathOf(*text.object), what));
    }

    std::vector<Element> elements;
    std::vector<std::string> faults;
    std::set<std::pair<const Element*, const Element*>> pairs;  ///< Of texts found to cross.
};

/// How far a picture may reach into a car's box before it covers the car, in pixels: the box is square, the car is not.
constexpr float kCoverSlackPixels = 2;

/// The most of a car's width and of its height that a mark on it may take.
constexpr float kLargestMarkShare = 0.5f;

/// The vehicles that a screen shows the player: the car of the run, the cars of a garage's carousel, which stand
/// inert, and the vehicle in front of a showroom.
std::vector<Ref<SceneObject>> VehiclesShown() {
    std::vector<Ref<SceneObject>> vehicles = engine::FindAllWithTag("Player");
    for (const Ref<PlayerKinematics>& car : engine::FindComponents<PlayerKinematics>()) {
        vehicles.push_back(car->Owner());
    }
    for (const Ref<ScrollingMenuItem>& stand : engine::FindComponents<ScrollingMenuItem>()) {
        const Ref<SceneObject> vehicle = stand->Owner().FindDescendant("Vehicle");
        if (stand->IsSelected() && vehicle) vehicles.push_back(vehicle);
    }
    std::vector<Ref<SceneObject>> unique;
    for (const Ref<SceneObject>& vehicle : vehicles) {
        const bool within = std::ranges::any_of(
            vehicles, [&](const Ref<SceneObject>& other) { return other != vehicle && vehicle->IsWithin(*other); });
        if (vehicle->IsActive() && !within && std::ranges::find(unique, vehicle) == unique.end()) {
            unique.push_back(vehicle);
        }
    }
    return unique;
}

/// The box on the screen that a vehicle's meshes fill, as the cameras in perspective that show them draw them.
std::optional<Rect> DrawnBox(const SceneObject& vehicle) {
    std::optional<Rect> box;
    for (const Ref<engine::MeshRenderer>& renderer : vehicle.GetComponentsInChildren<engine::MeshRenderer>()) {
        const Ref<engine::Camera> camera = engine::Camera::Showing(renderer->Owner().Layer());
        if (!renderer->IsActiveAndEnabled() || !renderer->mesh || !camera || camera->orthographic) continue;
        // Drawn where it is between two physics steps, as the camera sees it from where it is drawn.
        const engine::Mat4& toWorld = renderer->Owner().WorldMatrix();
        const engine::Vec3 shift = renderer->Owner().DrawOffset() - camera->Owner().DrawOffset();
        for (const engine::Vec3& vertex : renderer->mesh->Arrays().positions) {
            const engine::Vec3 onScreen =
                camera->WorldToScreen(engine::Vec3(toWorld * engine::Vec4(vertex, 1)) + shift);
            if (onScreen.z < camera->nearClip) continue;
            const Rect point{onScreen.x, onScreen.y, 0, 0};
            box = box ? box->Union(point) : point;
        }
    }
    return box;
}

/// A small picture wholly on the car, as a padlock on one that is not yet to be had, says something of the car and
/// hides little of it.
bool MarksVehicle(const Rect& picture, const Rect& car) {
    return car.Contains(picture) && picture.width <= car.width * kLargestMarkShare &&
           picture.height <= car.height * kLargestMarkShare;
}

/// A picture of the interface that lies over a car, as a panel, a card, a toast or an arrow may. Texts are judged among
/// the interface on their own; what is drawn on the car's own stage is scenery; a floating reward is gone in a moment.
/// A vehicle on show, and the box on the screen that it is drawn in.
struct Vehicle {
    Ref<SceneObject> object;
    Rect drawn;
};

/// Those of them that the screen shows: a carousel's cars beyond its ends, or shrunk to nothing, are not on show.
std::vector<Vehicle> VehiclesDrawn() {
    std::vector<Vehicle> drawn;
    for (const Ref<SceneObject>& vehicle : VehiclesShown()) {
        const std::optional<Rect> box = DrawnBox(*vehicle);
        if (box && box->width >= 1 && box->height >= 1 && box->Overlaps(ScreenRect())) drawn.push_back({vehicle, *box});
    }
    return drawn;
}

std::vector<std::string> CoveredVehicles(const std::vector<Element>& elements, const std::vector<Vehicle>& vehicles) {
    std::vector<std::string> faults;
    // A dialog is what the player looks at while it stands, and it may hide what it likes.
    if (std::ranges::any_of(elements, &Element::dialog)) return faults;
    for (const auto& [vehicle, drawn] : vehicles) {
        const Rect car = Shrunk(drawn, kCoverSlackPixels);
        const Ref<engine::Canvas> stage = vehicle->GetComponentInParent<engine::Canvas>();
        for (const Element& picture : elements) {
            const Rect box = picture.Box();
            if (picture.IsText() || !picture.solid || !box.Overlaps(car)) continue;
            if (stage && picture.object->IsWithin(stage->Owner())) continue;
            if (picture.object->GetComponentInParent<FloatingText>() || MarksVehicle(box, drawn)) continue;
            const Vec2 overlap = glm::min(car.Max(), box.Max()) - glm::max(car.Min(), box.Min());
            faults.push_back(fmt::format("{} covers the car {}, by {:.0f}x{:.0f} pixels", PathOf(*picture.object),
                                         PathOf(*vehicle), overlap.x, overlap.y));
        }
    }
    return faults;
}

/// What the screen shows at one moment.
struct Sight {
    std::vector<Element> elements;
    std::vector<Vehicle> vehicles;
};

Sight Look(InkShares& inkShares) {
    Sight sight;
    AddCanvasElements(sight.elements);
    AddSpriteElements(sight.elements, inkShares);
    sight.vehicles = VehiclesDrawn();
    return sight;
}

bool SameElements(const Sight& one, const Sight& other) {
    const auto same = [](const Element& a, const Element& b) {
        return a.object == b.object && a.text == b.text && a.corners == b.corners;
    };
    return std::ranges::equal(one.elements, other.elements, same);
}

bool SameVehicles(const Sight& one, const Sight& other) {
    const auto same = [](const Vehicle& a, const Vehicle& b) { return a.object == b.object && a.drawn == b.drawn; };
    return std::ranges::equal(one.vehicles, other.vehicles, same);
}

/// Marks what has moved, or come, since the frame before.
void MarkMoves(Sight& now, const Sight& before) {
    for (Element& element : now.elements) {
        element.moving = std::ranges::none_of(before.elements, [&](const Element& was) {
            return was.object == element.object && was.text == element.text && was.corners == element.corners;
        });
    }
}

std::vector<std::string> FaultsOf(const Sight& sight) {
    std::vector<std::string> faults = Inspection(sight.elements).Faults();
    std::ranges::move(CoveredVehicles(sight.elements, sight.vehicles), std::back_inserter(faults));
    return faults;
}

/// A fault may be a moment of an animation, as a card that grows when it is bought or a camera that swings to the
/// car. Then the check lets the screen come to rest, for this long at most, and looks again.
constexpr double kLongestSettlingSeconds = 3;

void CheckLayout(Driver& driver, InkShares& inkShares) {
    driver.Launch();
    Sight sight = Look(inkShares);
    std::vector<std::string> faults = FaultsOf(sight);
    if (faults.empty()) return;
    // Meanwhile, texts that stand still are judged in each frame against what stands still beside them, so that a
    // toast which stops over words and goes again before the rest of the screen settles, as a car turns behind it or
    // a badge pulses, is still seen.
    std::vector<std::string> standing;
    const double deadline = driver.clock.Uptime() + kLongestSettlingSeconds;
    for (bool still = false; !still && driver.clock.Uptime() < deadline;) {
        driver.Frames();
        Sight now = Look(inkShares);
        still = SameElements(now, sight) && SameVehicles(now, sight);
        MarkMoves(now, sight);
        for (std::string& fault : Inspection(now.elements).Faults()) {
            if (std::ranges::find(standing, fault) == standing.end()) standing.push_back(std::move(fault));
        }
        sight = std::move(now);
    }
    for (Element& element : sight.elements) element.moving = false;
    faults = FaultsOf(sight);
    for (std::string& fault : standing) {
        if (std::ranges::find(faults, fault) == faults.end()) faults.push_back(std::move(fault));
    }
    if (!faults.empty()) {
        engine::Fail("At {}x{}, the layout is at fault:\n  {}", engine::Screen().Size().x, engine::Screen().Size().y,
                     engine::Join(faults, "\n  "));
    }
}

void Layout(Driver& driver, const Arguments& arguments) {
    const std::string mode = arguments.Text(0, "now");
    if (mode == "now") {
        InkShares inkShares;
        return CheckLayout(driver, inkShares);
    }
    if (mode == "always") {
        driver.atRest["layout"] = [&driver, inkShares = std::make_shared<InkShares>()] {
            CheckLayout(driver, *inkShares);
        };
    } else if (mode == "off") {
        driver.atRest.erase("layout");
    } else {
        engine::Fail("\"{}\" is none of now, always and off", mode);
    }
}

}  // namespace

DRIVE_VERB("layout [now|always|off]",
           "Fails where a text leaves its panel, crosses another or half covers a picture, or a picture covers the "
           "player's car: now, or at every tap and picture from here on.",
           Layout);

}  // namespace drive
