#pragma once

#include "engine/scene/component.h"

namespace engine {
class Texture;
}

/// A picture of a course from above.
class TrackMap : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TrackMap>& type);

    engine::Vec4 padding;   ///< Left, right, top and bottom, in pixels.
    engine::Bounds bounds;  ///< The part of the world that it shows.
    engine::Ref<const engine::Texture> image;
    int imageWidth = 0, imageHeight = 0;
};

/// Sends its object "OnMapPosChanged", with a `Qel::Core::Tuple<int, int>`, whenever that comes to another pixel of the
/// map. Pixels count from the top left.
class TrackMapMarker : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TrackMapMarker>& type);

    void OnAfterFrame() override { Report(); }
    void InitMapPosition() { Report(); }

    engine::Ref<TrackMap> map;

private:
    void Report();

    int prevX = -1, prevY = -1;
};
