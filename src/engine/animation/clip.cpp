/*
 * Reads tracks and events from content and plays them on objects. Reading settles a track's target
 * and channel first, because they decide how its key values are read. A ClipState binds the tracks
 * to objects at its first Sample, then evaluates each at the local time and writes the result. Its
 * `time` runs on without wrapping: LocalTime folds it for the pose, while SendEvents uses the
 * unfolded time to tell the laps apart.
 */
#include "engine/animation/clip.h"

#include "engine/assets/content_check.h"
#include "engine/base/text.h"
#include "engine/reflection/describe.h"

namespace engine {

ENGINE_ENUM(WrapMode, Once, Loop, PingPong, Hold);
ENGINE_TYPE(Clip);

namespace {

using Target = ClipTrack::Target;

/// Frames that add up to a clip's length must end it, whichever way each was rounded.
constexpr double kToleranceSeconds = 1e-5;

// A letter's place in the string is its channel number. Kinds without channels give an empty
// string, in which no letter is found.
std::string_view ChannelLetters(ValueKind kind) {
    switch (kind) {
        case ValueKind::Vector2: return "xy";
        case ValueKind::Vector3: return "xyz";
        case ValueKind::Colour: return "rgba";
        default: return "";
    }
}

/// Fills in the track's target from the leading words of a property, and gives how many those were.
std::size_t ReadTarget(const Node& node, std::span<const std::string> words, ClipTrack& track) {
    constexpr std::pair<std::string_view, Target> kOwn[] = {{"position", Target::Position},
                                                            {"rotation", Target::Rotation},
                                                            {"scale", Target::Scale},
                                                            {"active", Target::Active}};
    for (const auto& [word, target] : kOwn) {
        track.target = target;
        if (words[0] == word) return 1;
    }
    track.target = Target::Field;
    track.componentType = FindType(words[0]);
    // A type without a field name leaves `field` null and so fails below, as does a field whose
    // codec has no `set`.
    if (track.componentType && words.size() > 1) track.field = track.componentType->FindField(words[1]);
    if (!track.field || !track.field->codec->set) node.Fail("a clip can't animate '{}'", node.Text());
    return 2;
}

// Rotation is keyed as Euler angles, so it reads as a Vec3 like position and scale.
const FieldCodec& WholeCodec(const ClipTrack& track) {
    if (track.target == Target::Field) return *track.field->codec;
    return track.target == Target::Active ? CodecOf<bool>() : CodecOf<Vec3>();
}

void ReadProperty(const Node& node, ClipTrack& track) {
    const std::vector<std::string> words = Split(node.Text(), '.');
    const std::size_t used = ReadTarget(node, words, track);
    if (words.size() == used) return;
    // For `Image.color.a` the target takes two words, and `a` is at 3 in "rgba", so the channel is
    // 3. The test for a single letter matters because `find` would also accept "xy" or an empty
    // word.
    const std::size_t channel = ChannelLetters(WholeCodec(track).kind).find(words.back());
    if (words.size() > used + 1 || words.back().size() != 1 || channel == std::string_view::npos) {
        node.Fail("a clip can't animate '{}'", node.Text());
    }
    track.channel = static_cast<int>(channel);
}

// Unclamped, since an ease such as OutBack goes past 1 on its way. Kinds that can't blend keep the
// earlier key's value until the next key is reached.
Value Blend(const Value& from, const Value& to, float t) {
    switch (from.Kind()) {
        case ValueKind::Float: return LerpUnclamped(from.As<float>(), to.As<float>(), t);
        case ValueKind::Vector2: return LerpUnclamped(from.As<Vec2>(), to.As<Vec2>(), t);
        case ValueKind::Vector3: return LerpUnclamped(from.As<Vec3>(), to.As<Vec3>(), t);
        case ValueKind::Colour: return LerpUnclamped(from.As<Color>(), to.As<Color>(), t);
        default: return from;
    }
}

template <class Vector>
Vector Replaced(Vector whole, int channel, float number) {
    whole[channel] = number;
    return whole;
}

/// What to write, given what the property holds now and what the track says.
Value Merged(const Value& current, int channel, const Value& keyed) {
    if (channel == ClipTrack::kWhole) return keyed;
    const float number = keyed.As<float>();
    if (current.Kind() == ValueKind::Vector2) return Replaced(current.As<Vec2>(), channel, number);
    if (current.Kind() == ValueKind::Vector3) return Replaced(current.As<Vec3>(), channel, number);
    // Only vectors and colours have channel letters, so what is left here is a colour. It goes
    // through a Vec4 to be indexed by channel.
    const Color color = current.As<Color>();
    const Vec4 channels = Replaced(Vec4(color.r, color.g, color.b, color.a), channel, number);
    return Color{channels.r, channels.g, channels.b, channels.a};
}

// `restEuler` holds the angles from when the track was bound, so a track for `rotation.x` keeps
// writing the y and z of that moment. The cast to SceneObject holds because Bind gives a component
// only to Field tracks.
void Write(const ClipTrack& track, Object& target, Vec3 restEuler, const Value& value) {
    if (track.target == Target::Field) {
        track.field->Set(target, Merged(track.field->Get(target), track.channel, value));
        return;
    }
    auto& object = static_cast<SceneObject&>(target);
    const auto over = [&](Vec3 current) { return Merged(current, track.channel, value).As<Vec3>(); };
    switch (track.target) {
        case Target::Position: object.SetLocalPosition(over(object.LocalPosition())); break;
        // Not over the angles as they read now, which flip once the pitch passes a right angle.
        case Target::Rotation: object.SetLocalEuler(over(restEuler)); break;
        case Target::Scale: object.SetLocalScale(over(object.LocalScale())); break;
        default: object.SetActive(value.As<bool>());
    }
}

Value ReadPlainValue(const Node& node) {
    const std::string& text = node.Text();
    // Quotes keep a number or a truth value as text. Whole numbers are tried before real ones, so
    // 2 becomes an int and 2.5 a float.
    if (node.IsQuoted()) return text;
    if (const auto whole = ParseInt(text)) return *whole;
    if (const auto real = ParseFloat(text)) return *real;
    if (text == "true" || text == "false") return node.AsBool();
    return text;
}

}  // namespace

void ReadContent(const Node& node, Loader& loader, ClipTrack& track) {
    node.AllowOnly({"path", "property", "ease", "keys"});
    if (const Node* path = node.Find("path")) track.path = path->Text();
    ReadProperty(node.At("property"), track);
    Ease ease = Ease::Linear;
    if (const Node* given = node.Find("ease")) Read(*given, loader, ease);

    // With a channel picked, each key holds one number instead of a whole vector or colour.
    const FieldCodec& codec = track.channel == ClipTrack::kWhole ? WholeCodec(track) : CodecOf<float>();
    for (const Node& item : node.At("keys").Items()) {
        const auto parts = item.Items();
        if (parts.size() != 2 && parts.size() != 3) item.Fail("a key is [time, value] or [time, value, ease]");
        ClipTrack::Key key{parts[0].AsFloat(), codec.readValue(parts[1], loader), ease};
        if (parts.size() == 3) Read(parts[2], loader, key.ease);
        // Equal times are allowed: two keys at one time make a jump.
        if (!track.keys.empty() && key.time < track.keys.back().time) item.Fail("keys go in the order of their times");
        track.keys.push_back(std::move(key));
    }
    // ValueAt and Clip::Length take the first or last key without testing for one.
    if (track.keys.empty()) node.Fail("a track needs a key");
}

void ReadContent(const Node& node, Loader&, ClipEvent& event) {
    node.AllowOnly({"time", "send", "with"});
    event.time = node.At("time").AsFloat();
    event.message = node.At("send").Text();
    NoteSentByContent(event.message, node.At("send"));
    if (const Node* argument = node.Find("with")) event.argument = ReadPlainValue(*argument);
}

Value ClipTrack::ValueAt(float seconds) const {
    // Finds the first key later than `seconds`. With keys at 0, 0.5 and 1, time 0.5 lies between
    // the second and third; if two keys share 0.5, the later one counts. The two keys used for
    // blending therefore never have equal times, and the span can't be zero.
    const auto next = std::ranges::upper_bound(keys, seconds, {}, &Key::time);
    if (next == keys.begin()) return keys.front().value;
    const Key& from = next[-1];
    if (next == keys.end()) return from.value;
    return Blend(from.value, next->value, Evaluate(next->ease, InverseLerp(from.time, next->time, seconds)));
}

void Clip::Describe(TypeBuilder<Clip>& type) {
    type.Field("wrap", &Clip::wrap)
        .Field("length", &Clip::length)
        .Field("tracks", &Clip::tracks)
        .Field("events", &Clip::events);
}

void Clip::OnLoaded() {
    // Clip::Length takes the last event for the latest. Being stable, the sort leaves events of
    // the same time in the order in which content lists them.
    std::ranges::stable_sort(events, {}, &ClipEvent::time);
}

float Clip::Length() const {
    float last = std::max(length, events.empty() ? 0 : events.back().time);
    for (const ClipTrack& track : tracks) last = std::max(last, track.keys.back().time);
    return last;
}

// The length is worked out once here, and the wrap mode is copied, so that one player can change
// it without touching the clip.
ClipState::ClipState(const Clip& clip, SceneObject& root)
    : wrap(clip.wrap), clip(clip), root(root), length(clip.Length()) {}

void ClipState::SetTime(float seconds) {
    time = seconds;
    justPlaced = true;
    ++jumps;
}

bool ClipState::HasEnded() const {
    // Speed 0 counts as heading forward, so such a clip has ended only if it stands at its end.
    return !Repeats() && (speed < 0 ? time <= kToleranceSeconds : time >= length - kToleranceSeconds);
}

float ClipState::LocalTime() const {
    if (length <= 0) return 0;
    if (!Repeats()) return time >= length - kToleranceSeconds ? length : std::max(Time(), 0.0f);
    // Two lengths are a whole period of PingPong and two of Loop, so one fold serves both. It is
    // done in double, before narrowing, to keep a long-running clip precise. With length 2 and
    // time 10.5 it leaves 2.5, which is 0.5 in a Loop and 1.5 on the way back in a PingPong.
    const auto inTwoLengths = static_cast<float>(std::fmod(time, 2.0 * length));
    return wrap == WrapMode::Loop ? Repeat(inTwoLengths, length) : PingPong(inTwoLengths, length);
}

// An empty binding marks a track whose object or component was not found. Sample skips it and
// doesn't look again, so the error is logged once for each ClipState.
ClipState::Binding ClipState::Bind(const ClipTrack& track) const {
    const Ref<SceneObject> object = track.path.empty() ? root : root->FindChild(track.path);
    if (!object) {
        LogError("{}: the clip {} finds no '{}'", root->Path(), clip->Name(), track.path);
        return {};
    }
    if (track.target != Target::Field) return {object, object->LocalEuler()};
    for (const auto& component : object->Components()) {
        if (&component->Type() == track.componentType) return {*component};
    }
    LogError("{}: the clip {} finds no {}", object->Path(), clip->Name(), track.componentType->name);
    return {};
}

void ClipState::Sample() {
    const std::vector<ClipTrack>& tracks = clip->tracks;
    while (bindings.size() < tracks.size()) bindings.push_back(Bind(tracks[bindings.size()]));
    const float seconds = LocalTime();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto& [target, restEuler] = bindings[i];
        if (target) Write(tracks[i], *target, restEuler, tracks[i].ValueAt(seconds));
    }
}

void ClipState::Advance(float seconds) {
    const double from = time;
    time += seconds * speed;
    const double to = time;
    // The flag is used up only by a step that goes forward; a step of 0 seconds leaves it set. It
    // is cleared before events go out, so a handler's SetTime can set it anew.
    const bool includeFrom = to > from && std::exchange(justPlaced, false);
    // Posed first, so that event handlers find the objects as they are at the new time.
    Sample();
    if (to > from) SendEvents(from, to, includeFrom);
}

void ClipState::SendEvents(double from, double to, bool includeFrom) {
    if (clip->events.empty()) return;
    const unsigned jumpsBefore = jumps;
    const double period = !Repeats() ? 0 : wrap == WrapMode::Loop ? length : 2.0 * length;
    // An event on the border between two steps belongs to the earlier one: `until` reaches just
    // past the end, and the next step's `after` starts just past the same point. After SetTime,
    // `after` moves back instead, to take in an event at the starting time itself.
    const double after = includeFrom ? from - kToleranceSeconds : from + kToleranceSeconds;
    const double until = to + kToleranceSeconds;
    // In a Loop of length 2 with an event at 0.5, a step from 1.9 to 2.6 tries laps 0 and 2. The
    // event is due at 0.5, which is past, and at 2.5, which is sent. A PingPong lap is two lengths
    // long, so events go out only on its forward half.
    for (double lap = period > 0 ? std::floor(from / period) * period : 0; lap <= until; lap += period) {
        for (const ClipEvent& event : clip->events) {
            // A handler may have moved the playhead or destroyed the object; the rest of this
            // step's events then no longer apply.
            if (jumps != jumpsBefore || !root) return;
            const double due = lap + event.time;
            if (due > after && due <= until) root->Send(event.message, event.argument, Receiver::Required);
        }
        // Without a period, adding it would never move `lap` on.
        if (period <= 0) break;
    }
}

}  // namespace engine
