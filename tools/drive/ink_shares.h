#pragma once

#include <algorithm>
#include <cstdint>
#include <map>

#include "engine/render/texture.h"

namespace drive {

/// The share of a sprite's rectangle that its opaque pixels fill, from the bottom left: a sprite's picture seldom
/// reaches its edges.
class InkShares {
public:
    /// Measured once for each sprite. The entry keeps the sprite's own reference, which reads as empty once the sprite
    /// is gone, so that a new one at the same address is measured afresh.
    engine::Rect Of(const engine::Ref<engine::Sprite>& sprite) {
        Measured& entry = shares[sprite.Get()];
        if (entry.sprite != sprite) entry = {sprite, Measure(*sprite)};
        return entry.share;
    }

private:
    static constexpr std::uint8_t kOpaque = 128;

    static engine::Rect Measure(const engine::Sprite& sprite) {
        const engine::Rect whole{0, 0, 1, 1};
        const engine::Bitmap& pixels = sprite.texture->Pixels();
        if (pixels.Bytes().empty() || sprite.border != engine::Vec4(0)) return whole;
        const glm::ivec2 from(sprite.rect.Min()), to(sprite.rect.Max());
        glm::ivec2 low = to, high = from;
        for (int y = std::max(from.y, 0); y < std::min(to.y, pixels.Height()); ++y) {
            for (int x = std::max(from.x, 0); x < std::min(to.x, pixels.Width()); ++x) {
                if (pixels.Pixel(x, y).a < kOpaque) continue;
                low = glm::min(low, glm::ivec2(x, y)), high = glm::max(high, glm::ivec2(x + 1, y + 1));
            }
        }
        if (high.x <= low.x || high.y <= low.y) return whole;
        const engine::Vec2 size = sprite.rect.Size();
        return engine::Rect::Around((engine::Vec2(low) - sprite.rect.Min()) / size,
                                    (engine::Vec2(high) - sprite.rect.Min()) / size);
    }

    struct Measured {
        engine::Ref<engine::Sprite> sprite;
        engine::Rect share;
    };
    std::map<const engine::Sprite*, Measured> shares;
};

}  // namespace drive
