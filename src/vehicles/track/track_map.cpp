/*
 * Turns an object's world position into a pixel of the map picture, once a frame or on request,
 * and messages the object when the pixel changes. Without a map, or with flat bounds, it stays
 * silent.
 */
#include "vehicles/track/track_map.h"

#include "core/collections/tuple.h"
#include "engine/engine.h"
#include "engine/render/texture.h"

using namespace engine;

ENGINE_TYPE(TrackMap);
ENGINE_TYPE(TrackMapMarker);

void TrackMap::Describe(TypeBuilder<TrackMap>& type) {
    type.Field("padding", &TrackMap::padding)
        .Field("bounds", &TrackMap::bounds)
        .Field("image", &TrackMap::image)
        .Field("imageWidth", &TrackMap::imageWidth)
        .Field("imageHeight", &TrackMap::imageHeight);
}

void TrackMapMarker::Describe(TypeBuilder<TrackMapMarker>& type) {
    type.Field("map", &TrackMapMarker::map).Method("InitMapPosition", &TrackMapMarker::InitMapPosition);
}

void TrackMapMarker::Report() {
    if (!map) return;
    const Vec3 size = map->bounds.Size();
    if (size.x <= 0 || size.z <= 0) return;

    const Vec2 pixels(map->imageWidth, map->imageHeight);
    const float aspect = pixels.y / pixels.x;
    // One scale serves both axes, so the course is not stretched. For a 200 by 100 picture of
    // bounds 400 by 100, the aspect is 0.5 and the divisor max(200, 100) = 200; an object 200
    // right of centre gets x = (0.5 * 1 + 0.5) * 200 = 200.
    const Vec3 fromCentre = (Owner().Position() - map->bounds.center) / std::max(aspect * size.x, size.z);
    const int x = RoundToInt(Clamp01(aspect * fromCentre.x + 0.5f) * pixels.x);
    // Flipped, as world z grows upwards on the map while pixel rows count down.
    const int y = RoundToInt((1 - Clamp01(fromCentre.z + 0.5f)) * pixels.y);
    // Clamped pixels are never negative, so the initial -1 makes the first report go out.
    if (x == prevX && y == prevY) return;

    prevX = x;
    prevY = y;
    Owner().Send("OnMapPosChanged", Qel::Core::Tuple<int, int>{x, y}, Receiver::Required);
}
