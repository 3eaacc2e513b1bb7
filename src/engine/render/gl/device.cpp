/*
 * Keeps copies of bitmaps, meshes and shaders on the graphics device and draws with them through
 * OpenGL ES. Each source carries a slot: the first use makes a copy, and a stale slot has it
 * filled again just before it is needed. A frame binds a target, sets state, program and bitmaps,
 * and then draws; triangles and instances go through a few buffers that are refilled each time.
 * Much depends on what is bound at the moment, so the order of calls matters, and the device's
 * context must be current throughout.
 */
#include "engine/render/gl/device.h"

#include "engine/base/log.h"
#include "engine/render/gl/offscreen_context.h"
#include "engine/render/mesh.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <map>

namespace engine::gl {
namespace {

constexpr int kCaptureSamples = 4;

/// Owns one OpenGL object.
template <void (*Create)(GLsizei, GLuint*), void (*Delete)(GLsizei, const GLuint*)>
class Handle {
public:
    // A context must be current both here and when the object is deleted.
    Handle() { Create(1, &id); }
    ~Handle() { Delete(1, &id); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    operator GLuint() const { return id; }

private:
    GLuint id = 0;
};

using Buffer = Handle<glGenBuffers, glDeleteBuffers>;
using VertexArray = Handle<glGenVertexArrays, glDeleteVertexArrays>;
using Framebuffer = Handle<glGenFramebuffers, glDeleteFramebuffers>;
using Renderbuffer = Handle<glGenRenderbuffers, glDeleteRenderbuffers>;

// Lets a `Resource` delete its copy without knowing which kind it holds.
struct DeviceCopy {
    virtual ~DeviceCopy() = default;
};

struct TextureCopy : DeviceCopy {
    Handle<glGenTextures, glDeleteTextures> texture;
    // Set when the pixels are uploaded or the texture becomes a target, and cleared once
    // `BindBitmap` has made new mipmaps.
    bool mipmapsStale = false;
};

struct MeshCopy : DeviceCopy {
    VertexArray array;
    Buffer vertices;
    Buffer indices;
    // Where each part begins in the one index buffer, counted in indices: parts of 6 and 12
    // indices start at 0 and 6.
    std::vector<std::size_t> partStarts;
};

struct ShaderCopy : DeviceCopy {
    std::map<std::pair<int, unsigned>, Program> programs;  ///< By pass and features.
};

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    Color32 color;
    Vec3 surface;
};

// While a buffer is bound, OpenGL reads these pointer arguments as offsets into it.
const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

template <class Vertex>
void FloatAttribute(GLuint attribute, int count, std::size_t offset) {
    // The bound vertex array records this together with the buffer now bound to `GL_ARRAY_BUFFER`,
    // so both have to be bound beforehand.
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, count, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset(offset));
}

template <class Vertex>
void ColorAttribute(GLuint attribute, std::size_t offset) {
    glEnableVertexAttribArray(attribute);
    // `GL_TRUE` scales the bytes, so that 255 reaches the shader as 1.
    glVertexAttribPointer(attribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), ByteOffset(offset));
}

template <class Elements>
void Upload(GLenum target, GLuint buffer, const Elements& elements, GLenum usage) {
    // An index buffer's binding belongs to the vertex array that is bound, so the right array must
    // be bound before one is uploaded.
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(std::span(elements).size_bytes()), elements.data(), usage);
}

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

std::vector<MeshVertex> Interleave(const Geometry& geometry) {
    std::vector<MeshVertex> vertices(geometry.positions.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        // Arrays that the geometry lacks are filled with neutral values, so that every mesh has
        // the same vertex layout.
        vertices[i] = {geometry.positions[i], geometry.normals.empty() ? kUp : geometry.normals[i],
                       geometry.uvs.empty() ? Vec2(0) : geometry.uvs[i],
                       geometry.colors.empty() ? Color32() : geometry.colors[i],
                       geometry.surfaces.empty() ? Vec3(0, 0, 1) : geometry.surfaces[i]};
    }
    return vertices;
}

// Expects the mesh's own vertex array to be bound, because the index buffer and all the attributes
// are recorded in it.
void UploadMesh(MeshCopy& copy, const Geometry& geometry, GLuint instanceBuffer) {
    std::vector<std::uint32_t> indices;
    copy.partStarts.clear();
    for (const auto& part : geometry.parts) {
        copy.partStarts.push_back(indices.size());
        indices.insert(indices.end(), part.begin(), part.end());
    }
    Upload(GL_ELEMENT_ARRAY_BUFFER, copy.indices, indices, GL_STATIC_DRAW);
    Upload(GL_ARRAY_BUFFER, copy.vertices, Interleave(geometry), GL_STATIC_DRAW);
    FloatAttribute<MeshVertex>(kPosition, 3, offsetof(MeshVertex, position));
    FloatAttribute<MeshVertex>(kNormal, 3, offsetof(MeshVertex, normal));
    FloatAttribute<MeshVertex>(kUv, 2, offsetof(MeshVertex, uv));
    ColorAttribute<MeshVertex>(kColor, offsetof(MeshVertex, color));
    FloatAttribute<MeshVertex>(kSurface, 3, offsetof(MeshVertex, surface));

    // All meshes read their instances from this one buffer. The vertex array remembers the buffer
    // and not its contents, so later uploads reach it without setting the attributes again.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (GLuint attribute = kModelRow0; attribute <= kPaintColor; ++attribute) {
        // Relies on `Instance` being a row of `Vec4`s in the order of the attribute numbers:
        // `kModelRow0 + 2` lies at byte 32.
        FloatAttribute<Instance>(attribute, 4, (attribute - kModelRow0) * sizeof(Vec4));
        // Moves on once an instance instead of once a vertex.
        glVertexAttribDivisor(attribute, 1);
    }
}

/// Carries the colour of the last pixel that had one along a line of pixels, into those that have none.
void BleedLine(Color32* pixels, char* colored, int first, int step, int count) {
    for (int i = first + step, left = count - 1; left > 0; i += step, --left) {
        // A filled pixel counts as coloured from then on, so one walk crosses a gap of any width:
        // A, none, none, B becomes A, A, A, B.
        if (colored[i] || !colored[i - step]) continue;
        pixels[i] = pixels[i - step];
        // The pixel stays invisible; its colour only matters where smooth filtering mixes it with
        // a neighbour.
        pixels[i].a = 0;
        colored[i] = true;
    }
}

// Fills the rows first, both ways, which completes each row that has any colour. The columns then
// fill the rows that had none, so a picture with a single visible pixel gets colour everywhere,
// and a wholly clear one stays as it was.
std::vector<Color32> WithBleed(const Bitmap& bitmap) {
    const int width = bitmap.Width(), height = bitmap.Height();
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
    std::memcpy(static_cast<void*>(pixels.data()), bitmap.Bytes().data(), bitmap.Bytes().size());
    std::vector<char> colored(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) colored[i] = pixels[i].a != 0;
    for (int y = 0; y < height; ++y) {
        BleedLine(pixels.data(), colored.data(), y * width, 1, width);
        BleedLine(pixels.data(), colored.data(), y * width + width - 1, -1, width);
    }
    for (int x = 0; x < width; ++x) {
        BleedLine(pixels.data(), colored.data(), x, width, height);
        BleedLine(pixels.data(), colored.data(), (height - 1) * width + x, -width, height);
    }
    return pixels;
}

// Works on the texture that is bound. Depth formats get storage without contents, since they are
// there to be drawn into.
void UploadPixels(const Bitmap& bitmap) {
    const auto upload = [&](GLint storage, GLenum layout, GLenum type, const void* pixels) {
        glTexImage2D(GL_TEXTURE_2D, 0, storage, bitmap.Width(), bitmap.Height(), 0, layout, type, pixels);
    };
    const GLint colorStorage = bitmap.GetSampling().compressed ? GL_RGBA4 : GL_RGBA8;
    if (bitmap.Format() == PixelFormat::Depth) {
        upload(GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    } else if (bitmap.Format() == PixelFormat::ShortDepth) {
        upload(GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    } else if (bitmap.Format() == PixelFormat::Alpha) {
        upload(GL_R8, GL_RED, GL_UNSIGNED_BYTE, bitmap.Bytes().data());
    } else if (bitmap.GetSampling().bleed) {
        upload(colorStorage, GL_RGBA, GL_UNSIGNED_BYTE, WithBleed(bitmap).data());
    } else {
        upload(colorStorage, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.Bytes().data());
    }
    // A picture with alpha alone is stored in the red channel and read back as white with that
    // alpha. The other formats set the channels too, because the setting stays with the texture
    // when its bitmap is uploaded again.
    const bool alphaOnly = bitmap.Format() == PixelFormat::Alpha;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, alphaOnly ? GL_ONE : GL_RED);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, alphaOnly ? GL_ONE : GL_GREEN);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, alphaOnly ? GL_ONE : GL_BLUE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, alphaOnly ? GL_RED : GL_ALPHA);
}

void ApplySampling(const Bitmap& bitmap) {
    const Sampling& sampling = bitmap.GetSampling();
    // OpenGL ES counts a depth texture as incomplete under linear filtering unless it is set to
    // compare, so depth keeps to the nearest pixel.
    const GLint filter = sampling.smooth && !IsDepth(bitmap.Format()) ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = sampling.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    // Blending two mipmaps would double the work of a software rasteriser.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, sampling.mipmaps ? GL_LINEAR_MIPMAP_NEAREST : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void ApplyBlend(Blend blend) {
    Switch(GL_BLEND, blend != Blend::Opaque);
    switch (blend) {
        case Blend::Opaque: return;
        case Blend::Alpha:
            // Alpha has factors of its own so that it adds up as coverage: 0.5 over 0.5 gives 0.5
            // + 0.5 * 0.5 = 0.75, where the colour's factors would give 0.5.
            return glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // This and `Multiply` leave the target's alpha as it is, while `Sum` adds to it.
        case Blend::Additive: return glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        case Blend::Multiply: return glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
        case Blend::Sum: return glBlendFunc(GL_ONE, GL_ONE);
    }
}

// Rounds the edges rather than the size, so that rectangles that touch still do: x = 0.4 with a
// width of 1.2 covers pixels 0 to 2, and a neighbour from 1.6 starts at 2. A negative size becomes
// zero, since OpenGL rejects it.
glm::ivec4 WholePixels(const Rect& rect) {
    const glm::ivec2 low(RoundToInt(rect.x), RoundToInt(rect.y));
    const glm::ivec2 high(RoundToInt(rect.Max().x), RoundToInt(rect.Max().y));
    return {low, glm::max(high - low, 0)};
}

std::string_view Describe(GLenum what) {
    const GLubyte* text = glGetString(what);
    // `glGetString` returns null when it fails.
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

/// Shared between a slot and the device, so that either may go first.
struct Resource {
    std::unique_ptr<DeviceCopy> copy;
};

/// The objects that every frame uses.
struct Streams {
    Buffer frameUniforms;
    Buffer instances;
    VertexArray flatArray;
    Buffer flatVertices;
    Buffer flatIndices;
    Framebuffer target;
    Framebuffer copySource;
};

/// Stands in for a window.
struct Backbuffer {
    Backbuffer(int width, int height, int samples) : width(width), height(height) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Both attachments must be in place before this check. The new framebuffer stays bound
        // afterwards, which `EndCapture` makes use of.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Fail("The graphics device can't draw a picture of {} by {} pixels", width, height);
        }
    }

    int width, height;
    Framebuffer framebuffer;
    Renderbuffer color;
    Renderbuffer depth;
};

Device::Device() {
    // The context has to come first, since making the streams already creates OpenGL objects.
    if (!IsWindowContextCurrent()) ownContext = std::make_unique<OffscreenContext>();
    streams = std::make_unique<Streams>();
    white.Fill(kWhite);
    // Rows are packed without padding: one of 3 alpha pixels takes 3 bytes, where the default
    // alignment would expect 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Lets a surface be drawn again at the very depth it already has.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_DITHER);

    // The layout of flat vertices is recorded once here; each frame only replaces the buffers'
    // contents.
    glBindVertexArray(streams->flatArray);
    glBindBuffer(GL_ARRAY_BUFFER, streams->flatVertices);
    FloatAttribute<FlatVertex>(kPosition, 3, offsetof(FlatVertex, position));
    FloatAttribute<FlatVertex>(kUv, 2, offsetof(FlatVertex, uv));
    ColorAttribute<FlatVertex>(kColor, offsetof(FlatVertex, color));
    ColorAttribute<FlatVertex>(kEdgeColor, offsetof(FlatVertex, edgeColor));
    FloatAttribute<FlatVertex>(kShape, 4, offsetof(FlatVertex, shape));
    FloatAttribute<FlatVertex>(kSoftness, 1, offsetof(FlatVertex, softness));
}

Device::~Device() {
    MakeCurrent();
    // Slots may outlive the device and still hold their resources. Emptying these deletes the
    // OpenGL objects while the context is current, and tells `CopyIn` to start afresh if another
    // device meets the slot.
    for (const auto& resource : resources) resource->copy.reset();
}

void Device::MakeCurrent() const {
    if (ownContext) ownContext->MakeCurrent();
}

bool Device::IsSoftware() const {
    // These are the names of Mesa's software rasterisers.
    const std::string_view name = Describe(GL_RENDERER);
    return name.starts_with("llvmpipe") || name.starts_with("softpipe");
}

bool Device::SupportsHalfFloatTargets() const {
    // OpenGL ES 3.0 can't draw into half float textures without one of these extensions.
    const std::string_view extensions = Describe(GL_EXTENSIONS);
    return extensions.find("GL_EXT_color_buffer_half_float") != std::string_view::npos ||
           extensions.find("GL_EXT_color_buffer_float") != std::string_view::npos;
}

void Device::CollectGarbage() {
    // A count of one means that only the device still holds the resource, so no slot can ask for
    // it again.
    std::erase_if(resources, [](const auto& resource) { return resource.use_count() == 1; });
}

template <class Copy>
Copy& Device::CopyIn(const GpuSlot& slot) {
    // True for a slot that was never used and for one whose device has gone. Marking it stale
    // makes the caller fill the new copy. The cast below isn't checked, so a slot must be asked
    // for the same kind each time.
    if (!slot.resource || !slot.resource->copy) {
        slot.resource = resources.emplace_back(std::make_shared<Resource>(std::make_unique<Copy>()));
        slot.stale = true;
    }
    return static_cast<Copy&>(*slot.resource->copy);
}

void Device::BeginCapture(int width, int height, bool multisampled) {
    capture = std::make_unique<Backbuffer>(width, height, multisampled ? kCaptureSamples : 0);
}

Bitmap Device::EndCapture() {
    const std::unique_ptr<Backbuffer> drawn = std::move(capture);
    const int width = drawn->width, height = drawn->height;
    const Backbuffer resolved(width, height, 0);
    // A blit is cut by the scissor test, so a clip left over from drawing would lose part of the
    // picture.
    SetScissor({});
    // Only the reading side changes: making `resolved` left it bound for drawing. The blit merges
    // the samples, which `glReadPixels` can't do.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawn->framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolved.framebuffer);
    // A window ignores alpha, so its picture does too.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    // With the other channels masked, this clear sets alpha to 1 and leaves the colours alone.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return ReadPixels(width, height);
}

void Device::BindScreen() {
    glBindFramebuffer(GL_FRAMEBUFFER, capture ? GLuint(capture->framebuffer) : 0);
}

void Device::BindTarget(const Bitmap& color, const Bitmap* depth) {
    glBindFramebuffer(GL_FRAMEBUFFER, streams->target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, UploadedTexture(color), 0);
    // With no depth, 0 detaches the one that an earlier target left on this shared framebuffer.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth ? UploadedTexture(*depth) : 0, 0);
    // What is drawn next changes the full-size picture, so the smaller ones must be made again
    // before they are used.
    CopyIn<TextureCopy>(color.Gpu()).mipmapsStale = true;
}

Bitmap Device::ReadPixels(int width, int height) {
    Bitmap bitmap(width, height);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.EditBytes().data());
    return bitmap;
}

bool Device::CopyToBound(const Bitmap& color, const Rect& area) {
    const glm::ivec4 box = WholePixels(area);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    // A blit can't write to a multisampled target, and here it would need scaling if the sizes
    // differed. False means that nothing was copied, and leaves the picture to the caller.
    if (samples > 0 || box.z != color.Width() || box.w != color.Height()) return false;
    GLint drawn = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawn);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, streams->copySource);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, UploadedTexture(color), 0);
    SetScissor({});
    glBlitFramebuffer(0, 0, box.z, box.w, box.x, box.y, box.x + box.z, box.y + box.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Puts the earlier framebuffer back for both reading and drawing. The scissor test stays off,
    // so a clip has to be set anew.
    glBindFramebuffer(GL_FRAMEBUFFER, drawn);
    return true;
}

void Device::SetViewport(const Rect& pixels) {
    const glm::ivec4 box = WholePixels(pixels);
    glViewport(box.x, box.y, box.z, box.w);
}

void Device::SetScissor(const std::optional<Rect>& pixels) {
    Switch(GL_SCISSOR_TEST, pixels.has_value());
    if (!pixels) return;
    const glm::ivec4 box = WholePixels(*pixels);
    glScissor(box.x, box.y, box.z, box.w);
}

void Device::Clear(std::optional<Color> color, bool depth) {
    // `glClear` obeys the write masks, so they are first put to the defaults of `PassState`. It
    // obeys the scissor too, which is left as the caller set it.
    SetState({});
    if (color) glClearColor(color->r, color->g, color->b, color->a);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void Device::SetFrameUniforms(const FrameUniforms& uniforms) {
    Upload(GL_UNIFORM_BUFFER, streams->frameUniforms, std::span(&uniforms, 1), GL_STREAM_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, streams->frameUniforms);
}

void Device::SetState(const PassState& state, bool mirrored) {
    ApplyBlend(state.blend);
    Switch(GL_DEPTH_TEST, state.depthTest);
    Switch(GL_CULL_FACE, state.cullBack);
    glDepthMask(state.depthWrite);
    // Fronts run clockwise here, unlike OpenGL's default. A mirroring transform turns the winding
    // round, and without this, culling would remove the wrong side.
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    glColorMask(state.writeColor, state.writeColor, state.writeColor, state.writeAlpha);
}

const Program* Device::UseProgram(const ShaderCode& code, int pass, unsigned features) {
    auto& programs = CopyIn<ShaderCopy>(code.gpu).programs;
    // New code makes the programs of every pass and feature set out of date at once.
    if (std::exchange(code.gpu.stale, false)) programs.clear();
    // Built on first use for each pair of pass and features. One that turns out invalid stays in
    // the map, so it isn't built again until the code changes.
    const Program& program = programs.try_emplace({pass, features}, code, pass, features).first->second;
    if (!program.Valid()) return nullptr;
    program.Use();
    return &program;
}

unsigned Device::UploadedTexture(const Bitmap& bitmap) {
    auto& copy = CopyIn<TextureCopy>(bitmap.Gpu());
    glBindTexture(GL_TEXTURE_2D, copy.texture);
    // Cleared before the upload, so that a picture that fails isn't tried again at each use. The
    // texture stays bound to the active unit, which `BindBitmap` relies on.
    if (std::exchange(bitmap.Gpu().stale, false)) {
        try {
            UploadPixels(bitmap);
        } catch (const Error& error) {
            // A picture whose file turns out to be damaged is drawn as one that has none, and reported once.
            LogError("{}", error.what());
            UploadPixels(white);
        }
        bitmap.Shed();
        copy.mipmapsStale = true;
    }
    return copy.texture;
}

void Device::BindBitmap(int unit, const Bitmap* bitmap) {
    // White leaves whatever it is multiplied with unchanged, so a missing or empty bitmap needs no
    // shader of its own.
    if (!bitmap || bitmap->Width() == 0) bitmap = &white;
    glActiveTexture(GL_TEXTURE0 + unit);
    UploadedTexture(*bitmap);
    ApplySampling(*bitmap);
    // The flag is only cleared when the bitmap uses mipmaps; otherwise it waits until they are
    // switched on.
    if (bitmap->GetSampling().mipmaps && std::exchange(CopyIn<TextureCopy>(bitmap->Gpu()).mipmapsStale, false)) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
}

void Device::UploadTriangles(std::span<const FlatVertex> vertices, std::span<const std::uint32_t> indices) {
    // Bound first, because the index buffer is attached to whichever array is bound.
    glBindVertexArray(streams->flatArray);
    Upload(GL_ARRAY_BUFFER, streams->flatVertices, vertices, GL_STREAM_DRAW);
    Upload(GL_ELEMENT_ARRAY_BUFFER, streams->flatIndices, indices, GL_STREAM_DRAW);
}

void Device::DrawTriangles(std::uint32_t firstIndex, std::uint32_t indexCount) {
    glBindVertexArray(streams->flatArray);
    // The offset is in bytes: index 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   ByteOffset(firstIndex * sizeof(std::uint32_t)));
}

void Device::DrawInstances(const Mesh& mesh, int part, std::span<const Instance> instances) {
    auto& copy = CopyIn<MeshCopy>(mesh.Gpu());
    glBindVertexArray(copy.array);
    if (mesh.Gpu().stale) {
        try {
            UploadMesh(copy, mesh.Arrays(), streams->instances);
        } catch (const Error& error) {
            // A mesh whose file can no longer be read is left out, and reported once.
            LogError("{}", error.what());
            // With no parts listed, the check below skips this mesh at every later draw.
            copy.partStarts.clear();
        }
        // Cleared after a failure too, or the mesh would be read and reported again at each draw.
        mesh.Gpu().stale = false;
        mesh.ShedArrays();
    }
    if (part >= std::ssize(copy.partStarts)) return;
    // Refilled for each call. OpenGL keeps to the order of commands, so earlier draws still see
    // the instances they were given.
    Upload(GL_ARRAY_BUFFER, streams->instances, instances, GL_STREAM_DRAW);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(mesh.IndexCount(part)), GL_UNSIGNED_INT,
                            ByteOffset(copy.partStarts[part] * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(instances.size()));
}

}  // namespace engine::gl
