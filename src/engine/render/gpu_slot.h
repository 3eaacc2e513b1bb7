#pragma once

#include <memory>

namespace engine {

namespace gl {
struct Resource;
}

/// Where the graphics device keeps its copy of a bitmap, mesh or shader. The copy is made when first drawn, renewed
/// after `MarkChanged` and freed some time after the slot dies, so owners never need a device themselves.
class GpuSlot {
public:
    GpuSlot() = default;
    GpuSlot(const GpuSlot&) {}
    GpuSlot& operator=(const GpuSlot&) {
        MarkChanged();
        return *this;
    }

    void MarkChanged() { stale = true; }

    mutable std::shared_ptr<gl::Resource> resource;
    mutable bool stale = true;
};

}  // namespace engine
