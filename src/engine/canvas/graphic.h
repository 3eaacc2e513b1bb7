#pragma once

#include "engine/canvas/ui_rect.h"

namespace engine {

class Sprite;
class Texture;

/// Something that a canvas draws in a rectangle. Its triangles are kept until it changes.
class Graphic : public UiComponent {
public:
    static void Describe(TypeBuilder<Graphic>& type);

    Color GetColor() const { return color; }
    void SetColor(Color value) { Change(color, value); }
    void SetAlpha(float alpha) { SetColor(color.WithAlpha(alpha)); }
    /// Whether it stops touches, and so passes them to the controls at or above it.
    bool IsTouchable() const { return touchable; }
    void SetTouchable(bool value) { touchable = value; }

    /// Takes a second opacity, which multiplies the colour's, to `alpha` in real time.
    void FadeTo(float alpha, float seconds);
    float FadeAlpha() const;

    /// Has the triangles built again before they are next drawn.
    void Invalidate() { builtFor.reset(); }
    /// The triangles in the canvas's space, tinted and clipped, and the rectangle around them.
    struct Placed {
        FlatMesh mesh;
        Rect extent;
    };
    const Placed& Place(Inherited inherited);
    virtual DrawStyle Style() const { return {}; }
    bool CatchesTouch(Vec2 localPoint) const override;

protected:
    /// Adds its triangles, in its own space, to an empty mesh.
    virtual void BuildMesh(FlatMesh& mesh, Rect area) = 0;

    template <class T>
    void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        Invalidate();
    }

private:
    Color color;
    bool touchable = true;

    struct Fade {
        float from = 1, to = 1;
        float start = 0, seconds = 0;
    } fade;
    FlatMesh localMesh;
    Placed placed;
    std::optional<Rect> builtFor;
    std::optional<Inherited> placedFor;
};

/// Draws nothing, and takes touches.
class TouchArea : public Graphic {
protected:
    void BuildMesh(FlatMesh&, Rect) override {}
};

/// How an image appears as its fill amount rises.
enum class FillMode { Right, Left, Up, Down, Radial };

/// A sprite or, without one, a panel. A sprite with borders stretches only between them; any other keeps its shape
/// unless `keepAspect` is off.
class Image : public Graphic, private PanelStyle {
public:
    static void Describe(TypeBuilder<Image>& type);

    Ref<Sprite> GetSprite() const { return sprite; }
    void SetSprite(Ref<Sprite> value);
    const PanelStyle& Panel() const { return *this; }
    void SetPanel(const PanelStyle& value);

    /// How much of it shows, 0..1.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value) { Change(fillAmount, Clamp01(value)); }
    void SetFillMode(FillMode value) { Change(fill, value); }
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value) { Change(fillClockwise, value); }

    DrawStyle Style() const override;

protected:
    void BuildMesh(FlatMesh& mesh, Rect area) override;

private:
    /// Gives the part of the area that it covers.
    Rect AddSprite(FlatMesh& mesh, Rect area) const;

    Ref<Sprite> sprite;
    bool keepAspect = true;
    float borderScale = 1;  ///< Canvas units for each pixel of the sprite's borders.
    FillMode fill = FillMode::Right;
    float fillAmount = 1;
    bool fillClockwise = true;
    float fillStartDegrees = 0;  ///< Clockwise from the top.
};

/// A texture, or a part of one, stretched over the rectangle.
class RawImage : public Graphic {
public:
    static void Describe(TypeBuilder<RawImage>& type);

    Ref<Texture> GetTexture() const { return texture; }
    void SetTexture(Ref<Texture> value) { texture = value; }
    Rect UvRect() const { return uvRect; }
    void SetUvRect(Rect value) { Change(uvRect, value); }

    DrawStyle Style() const override;

protected:
    void BuildMesh(FlatMesh& mesh, Rect area) override;

private:
    Ref<Texture> texture;
    Rect uvRect{0, 0, 1, 1};
};

}  // namespace engine
