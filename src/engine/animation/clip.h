#pragma once

#include <vector>

#include "engine/assets/asset.h"
#include "engine/reflection/value.h"
#include "engine/tween/ease.h"

namespace engine {

class Loader;
class Node;
class SceneObject;
struct FieldInfo;

/// What a clip does at its end.
enum class WrapMode {
    Once,  ///< Stops, leaving its last pose.
    Loop,
    PingPong,
    Hold,  ///< Goes on playing its last pose, and its time goes on counting.
};

/// The keys of one property of one object.
struct ClipTrack {
    enum class Target { Position, Rotation, Scale, Active, Field };
    static constexpr int kWhole = -1;

    struct Key {
        float time = 0;
        Value value;
        Ease ease = Ease::Linear;  ///< Of the way to this key.
    };

    /// Numbers, vectors and colours blend; anything else switches at its key.
    Value ValueAt(float seconds) const;

    std::string path;
    Target target = Target::Position;
    const TypeInfo* componentType = nullptr;
    const FieldInfo* field = nullptr;
    int channel = kWhole;
    std::vector<Key> keys;
};

/// A message to the object that plays the clip.
struct ClipEvent {
    float time = 0;
    Name message;
    Value argument;
};

void ReadContent(const Node& node, Loader& loader, ClipTrack& track);
void ReadContent(const Node& node, Loader& loader, ClipEvent& event);

/// Keyed motion for an object and its descendants.
///
///     Pop:
///       Clip:
///         wrap: Once
///         tracks:
///           - {property: scale, keys: [[0, 0], [0.3, 1, OutBack]]}
///           - {path: Icon/Star, property: Image.color.a, ease: InOutSine, keys: [[0, 0], [0.5, 1], [1, 0]]}
///         events:
///           - {time: 1, send: OnPopped, with: 2}
///
/// A property is `position`, `rotation` or `scale` (all local), `active`, or `Type.field` of a component; `.x`, `.y`,
/// `.z`, `.r`, `.g`, `.b` or `.a` picks one number of it. To turn about several axes, key the whole `rotation`.
/// A key is `[time, value]`, optionally with the ease of the way to it; the default is the track's, or linear.
class Clip : public Asset {
public:
    static void Describe(TypeBuilder<Clip>& type);

    /// Up to the last key or event, or `length` if that is longer.
    float Length() const;

    WrapMode wrap = WrapMode::Once;
    float length = 0;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  ///< In the order of their times.

    void OnLoaded() override;
};

/// One clip as one object plays it.
class ClipState {
public:
    ClipState(const Clip& clip, SceneObject& root);

    const Clip& Source() const { return *clip; }
    float Length() const { return length; }
    /// Seconds played; in a loop it counts on past the length. Setting it sends no events.
    float Time() const { return static_cast<float>(time); }
    void SetTime(float seconds);
    /// 1 is one length.
    float NormalizedTime() const { return length > 0 ? Time() / length : 1; }
    void SetNormalizedTime(float share) { SetTime(share * length); }
    /// True when a clip that does not repeat has run out, at whichever end it is heading for.
    bool HasEnded() const;

    /// Poses the objects for the current time.
    void Sample();
    /// Moves on, poses the objects, and sends the events that were passed going forward.
    void Advance(float seconds);
    /// Changes with every `SetTime`: tells whether an event's handler has moved the playhead.
    unsigned JumpCount() const { return jumps; }

    float speed = 1;
    WrapMode wrap;

private:
    struct Binding {
        Ref<Object> target;
        Vec3 restEuler;
    };

    bool Repeats() const { return wrap == WrapMode::Loop || wrap == WrapMode::PingPong; }
    float LocalTime() const;
    Binding Bind(const ClipTrack& track) const;
    void SendEvents(double from, double to, bool includeFrom);

    Ref<const Clip> clip;
    Ref<SceneObject> root;
    float length;
    double time = 0;
    bool justPlaced = true;  ///< An event at the very time that the playhead was put is still to come.
    unsigned jumps = 0;
    std::vector<Binding> bindings;
};

}  // namespace engine
