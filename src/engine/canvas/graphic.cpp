/*
 * Builds the triangles of images and keeps them at two levels: a local mesh that depends on the
 * rectangle and the graphic's own fields, and a placed copy with the inherited transform, tint and
 * clip applied. Invalidate discards the first, and rebuilding it discards the second. A change in
 * what is inherited, or a running fade, redoes only the placed copy. Subclasses supply the local
 * triangles and the style to draw them with.
 */
#include "engine/canvas/graphic.h"

#include "engine/reflection/describe.h"
#include "engine/render/texture.h"
#include "engine/scene/frame_time.h"

namespace engine {
namespace {

const Bitmap* PixelsOf(Ref<Texture> texture) {
    return texture ? &texture->Pixels() : nullptr;
}

Direction DirectionOf(FillMode mode) {
    // The cast needs both enums to number their directions alike. Radial has no counterpart, so
    // callers must rule it out first.
    static_assert(static_cast<int>(FillMode::Down) == static_cast<int>(Direction::Down));
    return static_cast<Direction>(mode);
}

}  // namespace

ENGINE_TYPE(TouchArea);
ENGINE_TYPE(Image);
ENGINE_TYPE(RawImage);
ENGINE_ENUM(Direction, Right, Left, Up, Down);
ENGINE_ENUM(FillMode, Right, Left, Up, Down, Radial);

void Graphic::Describe(TypeBuilder<Graphic>& type) {
    type.Field("color", &Graphic::color, &Graphic::Invalidate)
        .Field("touchable", &Graphic::touchable)
        .Method("SetColor", &Graphic::SetColor)
        .Method("SetAlpha", &Graphic::SetAlpha);
}

void Graphic::FadeTo(float alpha, float seconds) {
    // Starts from the opacity reached so far: a fade from 0 to 1 that is turned back halfway goes
    // on from 0.5.
    fade = {FadeAlpha(), alpha, Time().UnscaledNow(), seconds};
}

float Graphic::FadeAlpha() const {
    return fade.seconds > 0 ? Lerp(fade.from, fade.to, (Time().UnscaledNow() - fade.start) / fade.seconds) : fade.to;
}

const Graphic::Placed& Graphic::Place(Inherited inherited) {
    // An empty `builtFor`, as Invalidate leaves it, differs from every rectangle and so forces a
    // rebuild.
    if (const Rect area = OwnRect().LocalRect(); builtFor != area) {
        builtFor = area;
        // The inherited state may be unchanged, and the old placed copy would then pass for
        // current.
        placedFor.reset();
        localMesh.Clear();
        if (color.a > 0) BuildMesh(localMesh, area);
    }
    // Applied before the comparison, so each step of a fade counts as a new state and places the
    // mesh again without rebuilding it.
    inherited.tint.a *= FadeAlpha();
    if (placedFor == inherited) return placed;

    placed.mesh.Clear();
    // When wholly faded out, the mesh stays empty and the steps below have no vertices to work on.
    if (inherited.tint.a > 0) placed.mesh.Append(localMesh);
    for (FlatVertex& vertex : placed.mesh.vertices) {
        vertex.position = {Vec2(inherited.toCanvas * Vec4(vertex.position, 1)), 0};
        vertex.color = vertex.color.ToColor() * inherited.tint;
        vertex.edgeColor = vertex.edgeColor.ToColor() * inherited.tint;
    }
    // Clips after the transform, because the clip is in the canvas's space, and before the extent
    // is measured, so that it covers only what remains.
    placed.mesh.Clip(inherited.clip);
    placed.extent = placed.mesh.Extent();
    placedFor = std::move(inherited);
    return placed;
}

bool Graphic::CatchesTouch(Vec2 localPoint) const {
    return touchable && OwnRect().LocalRect().Contains(localPoint);
}

void Image::Describe(TypeBuilder<Image>& type) {
    type.Base<Graphic>().Method("SetSprite", &Image::SetSprite).Method("SetFillAmount", &Image::SetFillAmount);
    // Some of these fields belong to PanelStyle, so their pointers are cast to members of Image.
    // That base is private, so the cast has to be made inside Image.
    const auto field = [&]<class Member, class Class>(Name name, Member Class::*member) {
        type.Field(name, static_cast<Member Image::*>(member), &Graphic::Invalidate);
    };
    field("sprite", &Image::sprite);
    field("keepAspect", &Image::keepAspect);
    field("borderScale", &Image::borderScale);
    field("fill", &Image::fill);
    field("fillAmount", &Image::fillAmount);
    field("fillClockwise", &Image::fillClockwise);
    field("fillStartDegrees", &Image::fillStartDegrees);
    field("radius", &Image::radius);
    field("slant", &Image::slant);
    field("gradient", &Image::gradient);
    field("gradientDirection", &Image::gradientDirection);
    field("border", &Image::border);
    field("borderColor", &Image::borderColor);
    field("hollow", &Image::hollow);
    field("shadow", &Image::shadow);
    field("shadowOffset", &Image::shadowOffset);
    field("shadowBlur", &Image::shadowBlur);
}

void Image::SetSprite(Ref<Sprite> value) {
    Change(sprite, value);
}

void Image::SetPanel(const PanelStyle& value) {
    // Assigns the base part alone; the sprite and the fill settings stay as they are.
    PanelStyle::operator=(value);
    Invalidate();
}

DrawStyle Image::Style() const {
    return sprite ? DrawStyle{.bitmap = PixelsOf(sprite->texture)} : DrawStyle{.paint = Paint::RoundedRect};
}

void Image::BuildMesh(FlatMesh& mesh, Rect area) {
    // The field can be set through its description too, which bypasses the clamp in SetFillAmount.
    const float amount = Clamp01(fillAmount);
    const bool radial = fill == FillMode::Radial;
    if (sprite) {
        // Takes over the area really covered, so the fill is measured on the visible sprite: a
        // square one in 200 by 100 covers 100 by 100, and half of that shows at 0.5.
        area = AddSprite(mesh, area);
        if (!radial && amount < 1) mesh.Clip(SidesOf(LeadingPart(area, DirectionOf(fill), amount)));
    } else {
        // A panel gets shorter instead of being cut, so that a bar keeps its round end.
        AddPanel(mesh, radial ? area : LeadingPart(area, DirectionOf(fill), amount), Panel(), GetColor());
    }
    // The sign gives the direction: an amount of 0.25 leaves a sector of 90 degrees clockwise, or
    // -90 the other way.
    if (radial) ClipToSector(mesh, area.Center(), fillStartDegrees, amount * (fillClockwise ? 360 : -360));
}

Rect Image::AddSprite(FlatMesh& mesh, Rect area) const {
    if (sprite->border == Vec4()) {
        if (keepAspect) area = FitInside(area, sprite->rect.Size());
        mesh.AddQuad(area, sprite->UvRect(), {.color = GetColor()});
        return area;
    }
    const auto scaledBorder = [pixels = sprite->border](Vec2 scale) {
        // The border holds left, bottom, right, top, while Insets takes left, right, top, bottom.
        return Insets{pixels[0] * scale.x, pixels[2] * scale.x, pixels[3] * scale.y, pixels[1] * scale.y};
    };
    // The same border is needed in two units: 16 pixels at a borderScale of 0.5 are 8 canvas
    // units, and on a texture 256 wide they are 0.0625 of its width.
    AddSliced(mesh, area, scaledBorder(Vec2(borderScale)), sprite->UvRect(),
              scaledBorder(1.0f / sprite->texture->Size()), GetColor());
    return area;
}

void RawImage::Describe(TypeBuilder<RawImage>& type) {
    // The texture needs no Invalidate, since only Style reads it; uvRect goes into the vertices.
    type.Base<Graphic>().Field("texture", &RawImage::texture).Field("uvRect", &RawImage::uvRect, &Graphic::Invalidate);
}

DrawStyle RawImage::Style() const {
    return {.bitmap = PixelsOf(texture)};
}

void RawImage::BuildMesh(FlatMesh& mesh, Rect area) {
    mesh.AddQuad(area, uvRect, {.color = GetColor()});
}

}  // namespace engine
