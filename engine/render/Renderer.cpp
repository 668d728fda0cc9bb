/*
 * Draws one frame with OpenGL from what the render world has registered. Draw picks the camera and
 * runs the passes in a fixed order: opaque meshes, floor shadows, transparent meshes, effects,
 * then the interface. Each pass gathers its data into CPU vectors that are reused between frames,
 * uploads them to one streaming buffer and draws in as few calls as its grouping allows. GPU
 * copies of meshes and text textures are cached between frames and dropped by purging and
 * eviction. The GL state set by one pass is partly relied on by the next, so their order matters.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TextShaper.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/WorldSpaceUi.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace Engine {
namespace {

// Locations 0 and 1 advance per vertex, 2 to 7 per instance; the model matrix takes four of them,
// one per column. Light is computed per vertex, but the flat output gives a whole triangle the
// colour of one of its vertices, which makes the faceted look. These locations must match Upload
// and DrawGroups.
constexpr const char* MeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
layout(location = 6) in vec4 iColor;
layout(location = 7) in vec4 iEmission;  // rgb added light; a > 0.5: unlit
uniform mat4 uViewProjection;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
flat out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec3 n = normalize(mat3(model) * aNormal);
    vec3 lit = iColor.rgb * (uAmbient + uLightColor * max(dot(n, uToLight), 0.0));
    vColor = vec4((iEmission.a > 0.5 ? iColor.rgb : lit) + iEmission.rgb, iColor.a);
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

constexpr const char* MeshFragmentShader = R"(#version 330 core
flat in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// The caster flattened onto the floor along the light; points under the floor stay where they
// meet it. Lifted a hair so the floor's own depth does not hide it.
constexpr const char* ShadowVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 iModel0;
layout(location = 3) in vec4 iModel1;
layout(location = 4) in vec4 iModel2;
layout(location = 5) in vec4 iModel3;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;  // the way the light travels, y < 0
uniform float uGround;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    float above = max(world.y - uGround, 0.0);
    vec3 p = world.xyz + uLightDirection * (above / -uLightDirection.y);
    p.y = uGround + 0.01;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// With an alpha channel only alpha is written: the shade each covered pixel keeps. Overlapping
// shadows write the same value, so a pixel darkens once however many fall on it. Without one the
// colour is multiplied in straight away.
constexpr const char* ShadowFragmentShader = R"(#version 330 core
uniform float uShade;
out vec4 outColor;
void main() { outColor = vec4(uShade); }
)";

// Then one triangle over the screen multiplies every pixel by its alpha (1 where no shadow fell)
// and sets the alpha back to 1.
constexpr const char* ShadeVertexShader = R"(#version 330 core
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The black colour never shows: DrawShadows blends with a source factor of zero for colour, so
// only the alpha of 1 written here takes effect.
constexpr const char* ShadeFragmentShader = R"(#version 330 core
out vec4 outColor;
void main() { outColor = vec4(0.0, 0.0, 0.0, 1.0); }
)";

constexpr const char* EffectVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* EffectFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// Turns pixels with y down into clip space with y up: on a 1280 x 720 screen (640, 0) becomes (0,
// 1), the middle of the top edge. The flat values must be equal on all four corners of a quad, as
// only one vertex supplies them.
constexpr const char* UiVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;  // pixels, top-left origin
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aParams;    // sprite kind, fill method, fill amount, fill origin * 2 + clockwise
layout(location = 4) in vec2 aSize;      // quad size in pixels
layout(location = 5) in vec4 aClip;      // min x, min y, max x, max y in pixels
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vPixel;
out vec4 vColor;
flat out vec4 vParams;
flat out vec2 vSize;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vPixel = aPosition;
    vColor = aColor;
    vParams = aParams;
    vSize = aSize;
    vClip = aClip;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Clips, cuts the quad to its fill amount, then shapes the alpha by sprite kind. Fill 1 runs
// horizontally, 2 vertically, 3 around the centre: with origin 2 (top), clockwise and amount 0.25,
// the top right quarter stays. Circles and rings soften their edge over about a pixel with fwidth.
// Rounded boxes use a distance to the edge with a corner radius of a quarter of the shorter side,
// so 80 x 40 gets 10 pixels.
constexpr const char* UiFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec2 vPixel;
in vec4 vColor;
flat in vec4 vParams;
flat in vec2 vSize;
flat in vec4 vClip;
uniform sampler2D uTexture;
out vec4 outColor;
const float TwoPi = 6.28318530718;
void main() {
    if (vPixel.x < vClip.x || vPixel.y < vClip.y || vPixel.x > vClip.z || vPixel.y > vClip.w) discard;
    int kind = int(vParams.x + 0.5);
    int fill = int(vParams.y + 0.5);
    float amount = vParams.z;
    int flags = int(vParams.w + 0.5);
    int origin = flags / 2;
    bool clockwise = (flags - origin * 2) == 1;
    if (fill == 1) {
        float t = origin == 0 ? vUv.x : 1.0 - vUv.x;
        if (t > amount) discard;
    } else if (fill == 2) {
        float t = origin == 0 ? 1.0 - vUv.y : vUv.y;
        if (t > amount) discard;
    } else if (fill == 3) {
        vec2 d = vec2(vUv.x - 0.5, 0.5 - vUv.y);
        vec2 s = origin == 0 ? vec2(0.0, -1.0) : origin == 1 ? vec2(1.0, 0.0) : origin == 2 ? vec2(0.0, 1.0) : vec2(-1.0, 0.0);
        float ad = atan(d.y, d.x);
        float as = atan(s.y, s.x);
        float turned = clockwise ? mod(as - ad, TwoPi) : mod(ad - as, TwoPi);
        if (turned / TwoPi > amount) discard;
    }
    float alpha = 1.0;
    if (kind == 1 || kind == 3) {
        float r = length((vUv - 0.5) * 2.0);
        float w = max(fwidth(r), 1e-4);
        alpha = 1.0 - smoothstep(1.0 - w, 1.0, r);
        if (kind == 3) alpha *= smoothstep(0.75 - w, 0.75, r);
    } else if (kind == 2) {
        vec2 p = (vUv - 0.5) * vSize;
        float radius = min(vSize.x, vSize.y) * 0.25;
        vec2 q = abs(p) - (vSize * 0.5 - radius);
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        alpha = clamp(0.5 - dist, 0.0, 1.0);
    } else if (kind == 4) {
        alpha = texture(uTexture, vUv).r;
    } else if (kind == 5) {
        alpha = texture(uTexture, vUv).g;  // the text's outline band
    }
    float a = vColor.a * alpha;
    if (a <= 0.002) discard;
    outColor = vec4(vColor.rgb, a);
}
)";

// The numbers are compared as literals in the UI fragment shader; change both together.
enum SpriteKind { SpritePlain = 0, SpriteCircle = 1, SpriteRounded = 2, SpriteRing = 3, SpriteText = 4, SpriteTextOutline = 5 };

// Widest outline a text texture is made with, in pixels.
constexpr int MaxOutlinePixels = 12;

// Two channels per pixel: the glyph coverage padded by `pad` pixels on every side (red) and that
// coverage grown by a disc of `radius` pixels (green), the outline drawn under the glyphs.
void BuildOutlinedTexels(const TextBitmap& glyphs, int pad, float radius, std::vector<std::uint8_t>& texels) {
    const int w = glyphs.Width + 2 * pad;
    const int h = glyphs.Height + 2 * pad;
    texels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 2, 0);
    // Red gets the glyphs, shifted by the padding so that the outline has room on every side.
    for (int y = 0; y < glyphs.Height; ++y) {
        for (int x = 0; x < glyphs.Width; ++x) {
            texels[(static_cast<size_t>(y + pad) * w + static_cast<size_t>(x + pad)) * 2] =
                glyphs.Alpha[static_cast<size_t>(y) * glyphs.Width + static_cast<size_t>(x)];
        }
    }
    // Without an outline green simply repeats red, so both channels hold usable coverage.
    if (pad == 0) {
        for (size_t i = 0; i < texels.size(); i += 2) texels[i + 1] = texels[i];
        return;
    }
    // Offsets of the disc with the weight of their distance, so the band's edge is soft.
    struct Tap {
        int dx, dy;
        float weight;
    };
    // With radius 2 a tap at distance 1 weighs 1, at distance 2 it weighs 0.5, at (2, 1) about
    // 0.26, and the corner (2, 2) is left out. The list is built once and then used for every
    // pixel.
    std::vector<Tap> taps;
    for (int dy = -pad; dy <= pad; ++dy) {
        for (int dx = -pad; dx <= pad; ++dx) {
            const float weight = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight > 0.0f) taps.push_back({dx, dy, weight});
        }
    }
    // For each pixel the strongest weighted glyph pixel within the disc wins. Taking the maximum
    // instead of a sum keeps the value within a byte and the band even where strokes are close.
    // Only red is read and only green written, so working in place does not feed the outline back
    // into itself. The cost is pixels times taps, which is one reason the result is cached.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float best = 0.0f;
            for (const Tap& t : taps) {
                const int sx = x + t.dx;
                const int sy = y + t.dy;
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                const float v = static_cast<float>(texels[(static_cast<size_t>(sy) * w + static_cast<size_t>(sx)) * 2]) * t.weight;
                if (v > best) best = v;
            }
            texels[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 2 + 1] = static_cast<std::uint8_t>(std::lround(best));
        }
    }
}

// Copied to the GPU byte for byte: 24 floats, 96 bytes, with the matrix in column order. The
// fourth emission value is not alpha but the unlit flag. DrawGroups reads these fields by offset.
struct InstanceData {
    float model[16];
    float color[4];
    float emission[4];
};

// Already in world space; the CPU has turned ribbons and particles towards the camera before they
// get here.
struct EffectVertex {
    Vector3 position;
    Color color;
};

// Four of these make a quad. Everything but position and uv is repeated on each corner, which lets
// quads with different shapes, fills and clips share one draw call.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
    Vector4 params;
    Vector2 size;
    Vector4 clip;
};

// GPU copy of one mesh. The weak pointer lets PurgeDeadMeshes notice that the mesh is gone without
// keeping it alive.
struct GpuMesh {
    std::weak_ptr<const Mesh> source;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
};

// The instances of one mesh for this frame, split by pass. The offsets count instances, not bytes,
// within the shared instance buffer. A null `gpu` marks a slot that GroupOf may hand to another
// mesh.
struct MeshGroup {
    GpuMesh* gpu = nullptr;
    std::vector<InstanceData> opaque;
    std::vector<InstanceData> transparent;
    std::vector<InstanceData> shadow;
    size_t opaqueOffset = 0;
    size_t transparentOffset = 0;
    size_t shadowOffset = 0;
};

enum class MeshPass { Opaque, Transparent, Shadow };

// A run of neighbouring quads drawn with one texture; 0 means no quad in it has needed a texture
// so far.
struct UiBatch {
    int firstQuad = 0;
    int quadCount = 0;
    GLuint texture = 0;
};

// A texture of 0 records that the text produced no picture, so the attempt is not repeated every
// frame.
struct TextEntry {
    GLuint texture = 0;
    int width = 0;   // of the glyphs, without the outline padding
    int height = 0;
    int pad = 0;     // outline padding on every side, pixels
    std::uint64_t lastUsed = 0;
};

GLuint Compile(GLenum type, const char* source, const char* name) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048];
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::ErrorF("[Render]: shader '{}' does not compile: {}", name, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 on any failure, after logging it, so callers only need to test the program name.
GLuint Link(const char* vs, const char* fs, const char* name) {
    const GLuint v = Compile(GL_VERTEX_SHADER, vs, name);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name);
    if (v == 0 || f == 0) return 0;
    const GLuint program = glCreateProgram();
    glAttachShader(program, v);
    glAttachShader(program, f);
    glLinkProgram(program);
    // Deleting a shader that is still attached only marks it; GL frees it together with the
    // program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048];
        glGetProgramInfoLog(program, sizeof(log), nullptr, log);
        Log::ErrorF("[Render]: shader '{}' does not link: {}", name, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Writes into the bound vertex array and ties the attribute to the buffer bound to GL_ARRAY_BUFFER
// at this moment, so both must be bound first. `offset` is in bytes from the start of that buffer.
void SetFloatAttribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// Chooses a look from words within the sprite's name, ignoring case. The order decides when
// several match: "CircleRing" is a ring and "RoundKnob" a circle. The result is stored under the
// original spelling, so the search and the log line for an unknown sprite happen once per name.
int SpriteKindOf(const std::string& sprite, std::unordered_map<std::string, int>& known) {
    if (sprite.empty()) return SpritePlain;
    if (auto it = known.find(sprite); it != known.end()) return it->second;
    std::string lower = sprite;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    int kind = SpritePlain;
    if (lower.find("ring") != std::string::npos) kind = SpriteRing;
    else if (lower.find("circle") != std::string::npos || lower.find("knob") != std::string::npos || lower.find("dot") != std::string::npos) kind = SpriteCircle;
    else if (lower.find("round") != std::string::npos) kind = SpriteRounded;
    else Log::InfoF("[Render]: sprite '{}' has no procedural look; drawn as a plain quad", sprite);
    known.emplace(sprite, kind);
    return kind;
}

}  // namespace

// All GL objects and per-frame scratch data. The world and the text shaper are held by reference
// and must outlive it. Methods run on the thread where the GL context is current.
struct Renderer::Impl {
    RenderWorld& world;
    const TextShaper& text;
    bool ready = false;
    int width = 1280;
    int height = 720;
    // Raised at the start of each ready Draw, so it is at least 1 while texts are cached;
    // EvictTexts subtracts 1 from it.
    std::uint64_t frame = 0;

    GLuint meshProgram = 0, shadowProgram = 0, shadeProgram = 0, effectProgram = 0, uiProgram = 0;
    GLuint screenVao = 0;
    GLint meshViewProjection = -1, meshToLight = -1, meshLightColor = -1, meshAmbient = -1;
    GLint shadowViewProjection = -1, shadowLightDirection = -1, shadowGround = -1, shadowShade = -1;
    // The shade goes through the frame's alpha channel; without one, shadows blend straight onto
    // the floor and overlapping ones darken twice.
    bool hasAlpha = false;
    GLint effectViewProjection = -1;
    GLint uiScreen = -1, uiTexture = -1;
    GLuint instanceVbo = 0;
    // The capacities are in bytes and only grow, at least doubling each time, so a rising load
    // settles after a few frames. `uiIndexQuads` counts quads instead.
    size_t instanceCapacity = 0;
    GLuint effectVao = 0, effectVbo = 0;
    size_t effectCapacity = 0;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;
    size_t uiVertexCapacity = 0;
    int uiIndexQuads = 0;
    GLuint whiteTexture = 0;

    // Groups keep pointers to these entries. An unordered_map does not move its elements when it
    // grows, so the pointers hold until the entry is erased, and PurgeDeadMeshes clears them
    // first.
    std::unordered_map<std::uint32_t, GpuMesh> gpuMeshes;
    std::unordered_map<std::uint32_t, size_t> groupOfMesh;
    // Mesh id -> its shadow proxy; empty when the mesh is its own (a handle to it here would keep
    // a run-time mesh alive past its last renderer).
    std::unordered_map<std::uint32_t, MeshHandle> shadowProxyOf;
    std::vector<MeshGroup> groups;
    std::vector<InstanceData> instanceStaging;
    std::vector<EffectVertex> effectVertices;
    std::vector<UiVertex> uiVertices;
    std::vector<UiBatch> uiBatches;
    // Camera depth and interface, sorted afresh each frame.
    std::vector<std::pair<float, const WorldSpaceUi*>> worldUiOrder;
    std::unordered_map<std::string, int> spriteKinds;
    std::unordered_map<std::string, TextEntry> textCache;
    // Members rather than locals so that their memory is reused from one text lookup to the next.
    std::string textKey;
    TextBitmap textBitmap;
    std::vector<std::uint8_t> textTexels;
    static constexpr size_t TextCacheLimit = 512;

    Impl(RenderWorld& w, const TextShaper& t) : world(w), text(t) {}

    // Needs a current GL context. Returns false as soon as a program is missing, and Draw then
    // does nothing. A GL error during the remaining setup is logged but does not stop rendering.
    bool Initialise() {
        meshProgram = Link(MeshVertexShader, MeshFragmentShader, "mesh");
        shadowProgram = Link(ShadowVertexShader, ShadowFragmentShader, "shadow");
        shadeProgram = Link(ShadeVertexShader, ShadeFragmentShader, "shade");
        effectProgram = Link(EffectVertexShader, EffectFragmentShader, "effect");
        uiProgram = Link(UiVertexShader, UiFragmentShader, "ui");
        if (meshProgram == 0 || shadowProgram == 0 || shadeProgram == 0 || effectProgram == 0 || uiProgram == 0) return false;
        shadowViewProjection = glGetUniformLocation(shadowProgram, "uViewProjection");
        shadowLightDirection = glGetUniformLocation(shadowProgram, "uLightDirection");
        shadowGround = glGetUniformLocation(shadowProgram, "uGround");
        shadowShade = glGetUniformLocation(shadowProgram, "uShade");
        GLint alphaBits = 0;
        // Asks the default framebuffer, so this has to run while the window's own framebuffer is
        // bound.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK_LEFT, GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
        hasAlpha = alphaBits > 0;
        if (!hasAlpha) Log::Info("[Render]: the frame has no alpha channel; overlapping shadows darken twice");
        // The full-screen triangle has no vertex data, yet a core profile context refuses to draw
        // without a bound vertex array; this one stays empty.
        glGenVertexArrays(1, &screenVao);
        meshViewProjection = glGetUniformLocation(meshProgram, "uViewProjection");
        meshToLight = glGetUniformLocation(meshProgram, "uToLight");
        meshLightColor = glGetUniformLocation(meshProgram, "uLightColor");
        meshAmbient = glGetUniformLocation(meshProgram, "uAmbient");
        effectViewProjection = glGetUniformLocation(effectProgram, "uViewProjection");
        uiScreen = glGetUniformLocation(uiProgram, "uScreen");
        uiTexture = glGetUniformLocation(uiProgram, "uTexture");

        glGenBuffers(1, &instanceVbo);

        glGenVertexArrays(1, &effectVao);
        glGenBuffers(1, &effectVbo);
        glBindVertexArray(effectVao);
        glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
        SetFloatAttribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
        SetFloatAttribute(1, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));

        glGenVertexArrays(1, &uiVao);
        glGenBuffers(1, &uiVbo);
        glGenBuffers(1, &uiIbo);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        SetFloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
        SetFloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
        SetFloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
        SetFloatAttribute(3, 4, sizeof(UiVertex), offsetof(UiVertex, params));
        SetFloatAttribute(4, 2, sizeof(UiVertex), offsetof(UiVertex, size));
        SetFloatAttribute(5, 4, sizeof(UiVertex), offsetof(UiVertex, clip));
        // The index buffer binding is stored in the vertex array, so it has to be made while
        // `uiVao` is bound and is then restored with it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        EnsureUiIndices(1024);
        glBindVertexArray(0);

        // One white pixel to bind for batches without a texture, so the sampler always has a
        // complete texture behind it.
        const std::uint8_t white = 255;
        glGenTextures(1, &whiteTexture);
        glBindTexture(GL_TEXTURE_2D, whiteTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        groups.reserve(64);
        instanceStaging.reserve(2048);
        effectVertices.reserve(16384);
        uiVertices.reserve(4096);
        uiBatches.reserve(128);
        textCache.reserve(TextCacheLimit * 2);
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) Log::ErrorF("[Render]: GL error 0x{:x} while setting up", error);
        return true;
    }

    // The GL context must still be current. After a failed Initialise many names are still 0,
    // which the glDelete calls for buffers, arrays and textures ignore.
    ~Impl() {
        for (auto& [id, g] : gpuMeshes) Release(g);
        for (auto& [key, t] : textCache) glDeleteTextures(1, &t.texture);
        if (whiteTexture != 0) glDeleteTextures(1, &whiteTexture);
        const GLuint buffers[] = {instanceVbo, effectVbo, uiVbo, uiIbo};
        glDeleteBuffers(4, buffers);
        const GLuint arrays[] = {effectVao, uiVao};
        glDeleteVertexArrays(2, arrays);
        if (meshProgram != 0) glDeleteProgram(meshProgram);
        if (shadowProgram != 0) glDeleteProgram(shadowProgram);
        if (shadeProgram != 0) glDeleteProgram(shadeProgram);
        if (screenVao != 0) glDeleteVertexArrays(1, &screenVao);
        if (effectProgram != 0) glDeleteProgram(effectProgram);
        if (uiProgram != 0) glDeleteProgram(uiProgram);
    }

    static void Release(GpuMesh& g) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }

    // Each quad uses the same index pattern, so the buffer is rebuilt only when more quads are
    // needed than ever before. Starting from 1024, a request for 1500 grows it to 2048. It leaves
    // `uiVao` bound.
    void EnsureUiIndices(int quads) {
        if (quads <= uiIndexQuads) return;
        uiIndexQuads = std::max(quads, uiIndexQuads * 2);
        std::vector<std::uint32_t> indices;
        indices.reserve(static_cast<size_t>(uiIndexQuads) * 6);
        for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(uiIndexQuads); ++q) {
            // Two triangles over four corners: quad 1 starts at vertex 4 and gives 4, 5, 6 and 4,
            // 6, 7.
            const std::uint32_t b = q * 4;
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(), GL_STATIC_DRAW);
    }

    // Uploads a mesh the first time its id is seen and returns the stored copy afterwards.
    // Geometry changed later under the same id would therefore not reach the GPU. The handle must
    // not be null.
    GpuMesh& Upload(const MeshHandle& mesh) {
        auto [it, inserted] = gpuMeshes.try_emplace(mesh->Id());
        GpuMesh& g = it->second;
        if (!inserted) return g;
        g.source = mesh;
        g.indexCount = static_cast<GLsizei>(mesh->Indices().size());
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Vertices().size() * sizeof(MeshVertex)), mesh->Vertices().data(), GL_STATIC_DRAW);
        SetFloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        SetFloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(std::uint32_t)), mesh->Indices().data(), GL_STATIC_DRAW);
        // The instance attributes are switched on and set to advance once per instance here, but
        // their pointers stay unset: they depend on where the group's data lies in the frame, and
        // DrawGroups sets them before each draw.
        for (GLuint a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        return g;
    }

    // Meshes built at run time come and go; their GPU copies go with them.
    void PurgeDeadMeshes() {
        for (auto it = gpuMeshes.begin(); it != gpuMeshes.end();) {
            if (it->second.source.expired()) {
                // The group's slot is emptied, not erased, because `groupOfMesh` stores indices
                // and removing one would shift the others.
                if (auto g = groupOfMesh.find(it->first); g != groupOfMesh.end()) groups[g->second].gpu = nullptr;
                // Lets go of the proxy's handle. If nothing else holds the proxy, its own GPU copy
                // expires and is released in this pass or the next.
                shadowProxyOf.erase(it->first);
                groupOfMesh.erase(it->first);
                Release(it->second);
                it = gpuMeshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Finds or makes the group for a mesh, reusing an emptied slot before growing the vector.
    // Growing moves the groups, so references to them do not survive this call, while indices do.
    size_t GroupOf(const MeshHandle& mesh) {
        if (auto it = groupOfMesh.find(mesh->Id()); it != groupOfMesh.end() && groups[it->second].gpu != nullptr) return it->second;
        GpuMesh& gpu = Upload(mesh);
        size_t groupIndex = groups.size();
        for (size_t i = 0; i < groups.size(); ++i) {
            if (groups[i].gpu == nullptr) {
                groupIndex = i;
                break;
            }
        }
        if (groupIndex == groups.size()) groups.emplace_back();
        groups[groupIndex].gpu = &gpu;
        groupOfMesh[mesh->Id()] = groupIndex;
        return groupIndex;
    }

    // Sorts the visible renderers into groups by mesh, packs all instances into one buffer and
    // then draws opaque, shadow and transparent instances from it. The lists are cleared but keep
    // their memory and their groups from frame to frame.
    void DrawMeshes(const Matrix4& viewProjection, RendererStats& frameStats) {
        for (MeshGroup& g : groups) {
            g.opaque.clear();
            g.transparent.clear();
            g.shadow.clear();
        }
        const bool shadows = world.Shadows.Enabled && world.Shadows.Strength > 0.0f;
        for (const MeshRenderer* r : world.MeshRenderers()) {
            const MeshHandle& mesh = r->GetMesh();
            if (!mesh || mesh->Indices().empty()) continue;
            const Color color = r->EffectiveColor();
            // A fully faded renderer costs nothing: no group, no upload, no shadow.
            if (color.a <= 0.0f) continue;
            const size_t groupIndex = GroupOf(mesh);
            InstanceData d;
            const Matrix4& m = r->GetTransform().LocalToWorldMatrix();
            // The matrix is 16 floats in a row, column after column, which is the order the vertex
            // shader rebuilds it in.
            std::memcpy(d.model, &m[0][0], sizeof(d.model));
            d.color[0] = color.r;
            d.color[1] = color.g;
            d.color[2] = color.b;
            d.color[3] = color.a;
            const Color e = r->EffectiveEmission();
            d.emission[0] = e.r;
            d.emission[1] = e.g;
            d.emission[2] = e.b;
            d.emission[3] = r->SharedMaterial.Unlit ? 1.0f : 0.0f;
            // The limit of 0.999 is the one CastsShadow uses, so whatever casts a shadow is also
            // in an opaque list. A different value here would let a blended mesh keep a full
            // shadow.
            MeshGroup& g = groups[groupIndex];
            (color.a < 0.999f ? g.transparent : g.opaque).push_back(d);
            if (shadows && RenderWorld::CastsShadow(*r, world.Shadows)) {
                // Looked up once per mesh and remembered, including the answer that a mesh serves
                // as its own proxy, which is stored as an empty handle.
                auto proxy = shadowProxyOf.find(mesh->Id());
                if (proxy == shadowProxyOf.end()) {
                    MeshHandle stand = Primitives::ShadowProxy(mesh);
                    proxy = shadowProxyOf.emplace(mesh->Id(), stand == mesh ? MeshHandle{} : std::move(stand)).first;
                }
                // GroupOf may grow the groups: index again rather than keep `g`.
                groups[proxy->second ? GroupOf(proxy->second) : groupIndex].shadow.push_back(d);
            }
        }
        instanceStaging.clear();
        // Lays the lists end to end and notes where each starts. A first group with 3 opaque, 1
        // transparent and 2 shadow instances gets offsets 0, 3 and 4, and the next group begins at
        // 6.
        for (MeshGroup& g : groups) {
            g.opaqueOffset = instanceStaging.size();
            instanceStaging.insert(instanceStaging.end(), g.opaque.begin(), g.opaque.end());
            g.transparentOffset = instanceStaging.size();
            instanceStaging.insert(instanceStaging.end(), g.transparent.begin(), g.transparent.end());
            g.shadowOffset = instanceStaging.size();
            instanceStaging.insert(instanceStaging.end(), g.shadow.begin(), g.shadow.end());
            frameStats.ShadowCasters += static_cast<int>(g.shadow.size());
        }
        // Shadow copies are in the same buffer but are reported on their own, so they are taken
        // out of the mesh count.
        frameStats.MeshInstances = static_cast<int>(instanceStaging.size()) - frameStats.ShadowCasters;
        if (instanceStaging.empty()) return;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const size_t bytes = instanceStaging.size() * sizeof(InstanceData);
        if (bytes > instanceCapacity) {
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
        }
        // Orphaning: the driver hands a fresh block instead of waiting on last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceStaging.data());

        glUseProgram(meshProgram);
        glUniformMatrix4fv(meshViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        // The setting says where the light travels; the shader needs the way back to it for the
        // dot product with the normal.
        const Vector3 toLight = -Math::Normalized(world.Lighting.Direction);
        glUniform3f(meshToLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(meshLightColor, world.Lighting.LightColor.r, world.Lighting.LightColor.g, world.Lighting.LightColor.b);
        glUniform3f(meshAmbient, world.Lighting.Ambient.r, world.Lighting.Ambient.g, world.Lighting.Ambient.b);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // left-handed meshes wind clockwise seen from outside
        // Opaque meshes write depth without blending. The shadows, transparent meshes and effects
        // that follow all test against this depth.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        DrawGroups(MeshPass::Opaque, frameStats);
        // Shadows come before the transparent meshes, so a see-through object is blended over the
        // darkened floor instead of being darkened with it.
        if (frameStats.ShadowCasters > 0) DrawShadows(viewProjection, frameStats);
        // DrawShadows leaves another program and other blend factors behind, so both are set again
        // for the transparent pass.
        glUseProgram(meshProgram);
        // Transparent meshes are hidden by opaque ones but write no depth, so they do not cut out
        // what is blended behind them later.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawGroups(MeshPass::Transparent, frameStats);
        glDepthMask(GL_TRUE);
        glBindVertexArray(0);
    }

    // After the opaque pass, whose depth keeps the shadows off what stands on the floor.
    void DrawShadows(const Matrix4& viewProjection, RendererStats& frameStats) {
        // The shadow shader divides by the light's y, which therefore has to stay below zero. The
        // limit of -0.25 ensures this, even for a light pointing upwards, and keeps a shadow's
        // shift to at most 4 units per unit of height.
        Vector3 light = Math::Normalized(world.Lighting.Direction);
        // A light along the floor would throw shadows to the horizon.
        if (light.y > -0.25f) light = Math::Normalized(Vector3{light.x, -0.25f, light.z});
        // The factor the floor keeps: a strength of 0.35 leaves 0.65 of its colour.
        const float shade = 1.0f - Math::Clamp01(world.Shadows.Strength);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glUniform3f(shadowLightDirection, light.x, light.y, light.z);
        glUniform1f(shadowGround, world.Shadows.GroundHeight);
        // Shadows test depth without writing it, so overlapping ones do not hide each other.
        glDepthMask(GL_FALSE);
        if (hasAlpha) {
            // Not the stencil: Mesa's software rasteriser dropped blended fragments that wrote it.
            glUniform1f(shadowShade, shade);
            // Blending is off and only alpha may be written, so the picture stays untouched while
            // the shade is marked. Pixels outside keep the alpha of 1 from the clear, or nearly 1
            // from opaque meshes.
            glDisable(GL_BLEND);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
            DrawGroups(MeshPass::Shadow, frameStats);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glUseProgram(shadeProgram);
            glBindVertexArray(screenVao);
            // The triangle has to reach every pixel whatever its depth or winding. Both tests are
            // switched back on below because the transparent pass relies on them.
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            // Colour becomes old colour times stored alpha, and alpha becomes the 1 from the
            // shader. A floor pixel of 0.8 with shade 0.65 ends at 0.52.
            glBlendFuncSeparate(GL_ZERO, GL_DST_ALPHA, GL_ONE, GL_ZERO);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++frameStats.DrawCalls;
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
        } else {
            // Destination times source: the floor keeps its hue.
            glUniform1f(shadowShade, shade);
            glEnable(GL_BLEND);
            // Here each shadow multiplies the colour directly: two overlapping ones at 0.65 leave
            // about 0.42.
            glBlendFunc(GL_DST_COLOR, GL_ZERO);
            DrawGroups(MeshPass::Shadow, frameStats);
        }
        glDepthMask(GL_TRUE);
    }

    // Draws one pass with a single instanced call per mesh. The caller sets the program, blending
    // and depth state; groups without instances in this pass are skipped.
    void DrawGroups(MeshPass pass, RendererStats& frameStats) {
        for (const MeshGroup& g : groups) {
            const size_t count = pass == MeshPass::Opaque ? g.opaque.size() : pass == MeshPass::Transparent ? g.transparent.size() : g.shadow.size();
            if (count == 0 || g.gpu == nullptr) continue;
            const size_t first = pass == MeshPass::Opaque ? g.opaqueOffset : pass == MeshPass::Transparent ? g.transparentOffset : g.shadowOffset;
            // Core GL 3.3 has no draw call that starts at a given instance, so the attribute
            // pointers are moved to the group's first instance instead. With 96 bytes each, an
            // offset of 4 instances starts at byte 384.
            const size_t base = first * sizeof(InstanceData);
            glBindVertexArray(g.gpu->vao);
            // The pointer calls below take their buffer from this binding, which is not part of
            // the vertex array, so it is bound explicitly.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            for (GLuint c = 0; c < 4; ++c) {
                // A matrix attribute is four vec4 columns at locations 2 to 5, 16 bytes apart.
                glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<const void*>(base + offsetof(InstanceData, model) + c * 4 * sizeof(float)));
            }
            glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<const void*>(base + offsetof(InstanceData, color)));
            glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), reinterpret_cast<const void*>(base + offsetof(InstanceData, emission)));
            glDrawElementsInstanced(GL_TRIANGLES, g.gpu->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
            ++frameStats.DrawCalls;
        }
    }

    // Adds a flat strip from a to b, turned to face the eye, with its own width and colour at each
    // end. The joints between neighbouring strips are not mitred.
    void Ribbon(Vector3 a, Vector3 b, float widthA, float widthB, Color ca, Color cb, Vector3 eye) {
        const Vector3 along = b - a;
        // Perpendicular to both the segment and the view towards its middle, which shows the strip
        // at its full width.
        Vector3 side = glm::cross(along, eye - (a + b) * 0.5f);
        const float len = glm::length(side);
        // A segment of no length, or one seen exactly end on, has no sideways direction; dividing
        // by its length would put invalid numbers in the buffer.
        if (len < 1e-8f) return;
        side /= len;
        const Vector3 sa = side * (widthA * 0.5f);
        const Vector3 sb = side * (widthB * 0.5f);
        effectVertices.push_back({a - sa, ca});
        effectVertices.push_back({a + sa, ca});
        effectVertices.push_back({b + sb, cb});
        effectVertices.push_back({a - sa, ca});
        effectVertices.push_back({b + sb, cb});
        effectVertices.push_back({b - sb, cb});
    }

    // Turns lines, trails and particles into plain triangles in one buffer and draws them with a
    // single call. They are blended in that order, so particles lie over trails and trails over
    // lines.
    void DrawEffects(const Camera& camera, const Matrix4& viewProjection, RendererStats& frameStats) {
        effectVertices.clear();
        const Transform& ct = camera.GetTransform();
        const Vector3 eye = ct.Position();
        const Vector3 right = ct.Right();
        const Vector3 up = ct.Up();
        for (const LineRenderer* line : world.Lines()) {
            const int n = line->PositionCount();
            if (n < 2) continue;
            // A loop has one more segment, from the last point back to the first; the modulo below
            // wraps the index for it.
            const int segments = line->Loop ? n : n - 1;
            for (int i = 0; i < segments; ++i) {
                // Width and colour follow the segment number, not the distance along the line.
                // With 5 points in an open line, the second of 4 segments runs from 0.25 to 0.5.
                const float t0 = static_cast<float>(i) / static_cast<float>(segments);
                const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
                Ribbon(line->WorldPosition(i), line->WorldPosition((i + 1) % n), Math::Lerp(line->StartWidth, line->EndWidth, t0),
                       Math::Lerp(line->StartWidth, line->EndWidth, t1), Math::Lerp(line->StartColor, line->EndColor, t0),
                       Math::Lerp(line->StartColor, line->EndColor, t1), eye);
            }
        }
        for (const TrailRenderer* trail : world.Trails()) {
            const auto& points = trail->Points();
            if (points.size() < 2 || trail->Time <= 0.0f) continue;
            const float now = trail->LastRecordTime();
            for (size_t i = 0; i + 1 < points.size(); ++i) {
                // 0 at the head (newest), 1 at the end of its life.
                const float f0 = Math::Clamp01((now - points[i].Time) / trail->Time);
                const float f1 = Math::Clamp01((now - points[i + 1].Time) / trail->Time);
                Ribbon(points[i].Position, points[i + 1].Position, Math::Lerp(trail->StartWidth, trail->EndWidth, f0),
                       Math::Lerp(trail->StartWidth, trail->EndWidth, f1), Math::Lerp(trail->StartColor, trail->EndColor, f0),
                       Math::Lerp(trail->StartColor, trail->EndColor, f1), eye);
            }
        }
        const ParticleSystem& particles = world.Particles();
        if (particles.AliveCount() > 0) {
            for (const Particle& p : particles.Pool()) {
                if (p.Life <= 0.0f) continue;
                const float t = p.Age / p.Life;
                // A particle shrinks to half its size while its alpha falls to 0. With size 0.2 at
                // mid-life the half width is 0.1 * 0.75 = 0.075.
                const float half = p.Size * 0.5f * (1.0f - 0.5f * t);
                Color c = p.Tint;
                c.a *= 1.0f - t;
                // The camera's own right and up axes span the square, so particles always face the
                // screen.
                const Vector3 r = right * half;
                const Vector3 u = up * half;
                effectVertices.push_back({p.Position - r - u, c});
                effectVertices.push_back({p.Position - r + u, c});
                effectVertices.push_back({p.Position + r + u, c});
                effectVertices.push_back({p.Position - r - u, c});
                effectVertices.push_back({p.Position + r + u, c});
                effectVertices.push_back({p.Position + r - u, c});
            }
        }
        if (effectVertices.empty()) return;
        glBindVertexArray(effectVao);
        glBindBuffer(GL_ARRAY_BUFFER, effectVbo);
        const size_t bytes = effectVertices.size() * sizeof(EffectVertex);
        if (bytes > effectCapacity) effectCapacity = std::max(bytes, effectCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(effectCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), effectVertices.data());
        glUseProgram(effectProgram);
        glUniformMatrix4fv(effectViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
        glEnable(GL_DEPTH_TEST);
        // Ribbons can wind either way depending on the view, so culling would make some of them
        // vanish.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Effects are hidden by opaque meshes, but their soft edges must not block other effects.
        glDepthMask(GL_FALSE);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(effectVertices.size()));
        glDepthMask(GL_TRUE);
        ++frameStats.DrawCalls;
        glBindVertexArray(0);
    }

    // Adds four corners with their shader parameters and extends the current batch or opens a new
    // one. `min` and `max` are in screen pixels before rotation. Pass 0 as `texture` for sprites
    // that sample nothing.
    void PushQuad(Vector2 min, Vector2 max, Color color, int kind, UiFillMethod fill, float fillAmount, int fillOrigin,
                  bool clockwise, float rotationDegrees, Vector2 clipMin, Vector2 clipMax, GLuint texture) {
        // A texture change starts a new batch; plain and procedural sprites sample nothing.
        if (uiBatches.empty() || (texture != 0 && uiBatches.back().texture != 0 && uiBatches.back().texture != texture)) {
            uiBatches.push_back({static_cast<int>(uiVertices.size() / 4), 0, texture});
        }
        UiBatch& batch = uiBatches.back();
        // A batch begun by plain quads takes on the first texture that arrives. The sequence
        // plain, text A, plain, text B thus needs two batches, and drawing order is kept.
        if (texture != 0) batch.texture = texture;
        ++batch.quadCount;
        // Taken before the corners are rotated, since the shader works out rounded corners in the
        // quad's own unturned frame.
        const Vector2 size = max - min;
        // Origin and direction share one float: origin 2 clockwise is 5, and the shader gets 2 and
        // 1 back by halving. The clamp keeps bad input inside the four known origins.
        const Vector4 params{static_cast<float>(kind), static_cast<float>(static_cast<int>(fill)), Math::Clamp01(fillAmount),
                             static_cast<float>(std::clamp(fillOrigin, 0, 3) * 2 + (clockwise ? 1 : 0))};
        const Vector4 clip{clipMin.x, clipMin.y, clipMax.x, clipMax.y};
        Vector2 corners[4] = {{min.x, min.y}, {max.x, min.y}, {max.x, max.y}, {min.x, max.y}};
        if (rotationDegrees != 0.0f) {
            // Clockwise on screen, with y down.
            const Vector2 centre = (min + max) * 0.5f;
            const float a = rotationDegrees * Math::Deg2Rad;
            const float c = std::cos(a), s = std::sin(a);
            for (Vector2& p : corners) {
                const Vector2 d = p - centre;
                p = centre + Vector2{d.x * c - d.y * s, d.x * s + d.y * c};
            }
        }
        const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int i = 0; i < 4; ++i) uiVertices.push_back({corners[i], uvs[i], color, params, size, clip});
    }

    // Returns the cached texture for a text, making it on first use, or null when there is nothing
    // to show. The pointer is good until a later call evicts the entry, so use it right away.
    const TextEntry* TextTexture(const UiText& t, float maxWidth, float outlinePixels, RendererStats& frameStats) {
        const float radius = std::clamp(outlinePixels, 0.0f, static_cast<float>(MaxOutlinePixels));
        // Whole pixels, rounded up, so that the soft edge fits: a radius of 2.3 gets a padding of
        // 3.
        const int pad = radius > 0.0f ? static_cast<int>(std::ceil(radius)) : 0;
        // The key holds what changes the picture: text, rounded size, weight, direction, width,
        // alignment and outline radius in quarter pixels. Colours are left out because the texture
        // stores coverage only, so a text that changes colour reuses its texture. The separator
        // keeps a text ending in digits from running into the size.
        textKey.assign(t.text);
        textKey += '\x1f';
        textKey += std::to_string(static_cast<int>(std::lround(t.fontSize)));
        textKey += t.bold ? 'b' : 'r';
        textKey += t.rightToLeft ? 'l' : 'n';
        textKey += std::to_string(static_cast<int>(maxWidth));
        textKey += static_cast<char>('a' + static_cast<int>(t.align));
        textKey += 'o';
        textKey += std::to_string(static_cast<int>(std::lround(radius * 4.0f)));
        if (auto it = textCache.find(textKey); it != textCache.end()) {
            it->second.lastUsed = frame;
            return it->second.texture != 0 ? &it->second : nullptr;
        }
        // Evicting before the new entry is added means the new one cannot be dropped by its own
        // arrival.
        if (textCache.size() >= TextCacheLimit) EvictTexts();
        TextEntry entry;
        entry.lastUsed = frame;
        if (text.Render(t.text, t.fontSize, maxWidth, t.bold, t.rightToLeft, t.align, textBitmap) && textBitmap.Width > 0) {
            BuildOutlinedTexels(textBitmap, pad, radius, textTexels);
            glGenTextures(1, &entry.texture);
            glBindTexture(GL_TEXTURE_2D, entry.texture);
            // Rows are packed at two bytes per pixel, so an odd width is not a multiple of GL's
            // default alignment of 4 and would come out sheared.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, textBitmap.Width + 2 * pad, textBitmap.Height + 2 * pad, 0, GL_RG, GL_UNSIGNED_BYTE,
                         textTexels.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            // Keeps linear filtering at the border from picking up pixels of the opposite edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            entry.width = textBitmap.Width;
            entry.height = textBitmap.Height;
            entry.pad = pad;
            ++frameStats.TextTexturesCreated;
        }
        auto [it, inserted] = textCache.emplace(textKey, entry);
        return it->second.texture != 0 ? &it->second : nullptr;
    }

    // Drops the least recently used half of the cache, never what this frame drew.
    void EvictTexts() {
        std::vector<std::uint64_t> ages;
        ages.reserve(textCache.size());
        for (const auto& [key, e] : textCache) ages.push_back(e.lastUsed);
        // Only the middle element has to be in its sorted place, which is cheaper than a full
        // sort.
        std::nth_element(ages.begin(), ages.begin() + static_cast<long>(ages.size() / 2), ages.end());
        // The cut is the median age but never the current frame, because quads already queued
        // still refer to those textures. With ages 3, 5, 9, 9 in frame 9 the median is 9, so the
        // cut becomes 8 and the two older entries go. Entries that equal the cut go too.
        const std::uint64_t cut = std::min(ages[ages.size() / 2], frame - 1);
        for (auto it = textCache.begin(); it != textCache.end();) {
            if (it->second.lastUsed <= cut) {
                if (it->second.texture != 0) glDeleteTextures(1, &it->second.texture);
                it = textCache.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Places the text's texture inside its box and queues the outline and then the glyphs.
    // `offset` and `scale` carry world-space texts to the screen; screen texts pass zero and 1.
    void PushText(const UiText& t, Vector2 offset, float scale, RendererStats& frameStats) {
        if (t.text.empty() || t.color.a <= 0.0f) return;
        const Vector2 min = offset + t.min * scale;
        const Vector2 max = offset + t.max * scale;
        // The wrap width is unscaled, as the texture is made at reference size. A moving label
        // therefore keeps the same cache key while its scale changes.
        const float maxWidth = t.wrap ? std::max(0.0f, (t.max.x - t.min.x)) : 0.0f;
        // World-space texts are rasterised at their reference size and scaled: so is the outline.
        const bool outlined = t.outlineWidth > 0.0f && t.outlineColor.a > 0.0f;
        const TextEntry* entry = TextTexture(t, maxWidth, outlined ? t.outlineWidth : 0.0f, frameStats);
        if (entry == nullptr) return;
        ++frameStats.Texts;
        const Vector2 size = Vector2{static_cast<float>(entry->width), static_cast<float>(entry->height)} * scale;
        // The alignment counts row by row in threes: 5 gives column 2 and row 1, right and middle.
        const int a = static_cast<int>(t.align);
        const int column = a % 3;  // left, centre, right
        const int row = a / 3;     // upper, middle, lower
        Vector2 at;
        at.x = column == 0 ? min.x : (column == 1 ? (min.x + max.x - size.x) * 0.5f : max.x - size.x);
        at.y = row == 0 ? min.y : (row == 1 ? (min.y + max.y - size.y) * 0.5f : max.y - size.y);
        at = glm::floor(at + 0.5f);  // whole pixels keep glyphs crisp
        // The box was aligned by the glyphs alone, so the quads are widened by the padding
        // afterwards. An outline thus does not shift the text.
        const Vector2 pad = Vector2(static_cast<float>(entry->pad)) * scale;
        // The outline goes first so that the glyphs cover its inside. Both use the same texture,
        // so they stay in one batch.
        if (outlined && entry->pad > 0) {
            PushQuad(at - pad, at + size + pad, t.outlineColor, SpriteTextOutline, UiFillMethod::None, 1.0f, 0, true, 0.0f, t.clipMin,
                     t.clipMax, entry->texture);
        }
        PushQuad(at - pad, at + size + pad, t.color, SpriteText, UiFillMethod::None, 1.0f, 0, true, 0.0f, t.clipMin, t.clipMax,
                 entry->texture);
    }

    // Follows the list's own order, which is what puts later items on top of earlier ones. Items
    // with an index out of range are skipped.
    void PushList(const UiDrawList& list, Vector2 offset, float scale, RendererStats& frameStats) {
        for (const UiDrawItem& item : list.order) {
            if (item.isText) {
                if (item.index >= 0 && item.index < static_cast<int>(list.texts.size())) PushText(list.texts[static_cast<size_t>(item.index)], offset, scale, frameStats);
                continue;
            }
            if (item.index < 0 || item.index >= static_cast<int>(list.quads.size())) continue;
            const UiQuad& q = list.quads[static_cast<size_t>(item.index)];
            // Invisible or empty bars are dropped before they reach the buffer or the quad count.
            if (q.color.a <= 0.0f || (q.fill != UiFillMethod::None && q.fillAmount <= 0.0f)) continue;
            ++frameStats.UiQuads;
            PushQuad(offset + q.min * scale, offset + q.max * scale, q.color, SpriteKindOf(q.sprite, spriteKinds), q.fill, q.fillAmount,
                     q.fillOrigin, q.fillClockwise, q.rotationDegrees, q.clipMin, q.clipMax, 0);
        }
    }

    // World-space interfaces go first and the screen interface last, so the latter covers them.
    // Everything is collected before the first GL call, then drawn batch by batch. Without a
    // camera only the screen interface is drawn.
    void DrawUi(const Camera* camera, RendererStats& frameStats) {
        uiVertices.clear();
        uiBatches.clear();
        if (camera != nullptr && !world.WorldUis().empty()) {
            worldUiOrder.clear();
            for (const WorldSpaceUi* w : world.WorldUis()) {
                const Vector3 s = camera->WorldToScreenPoint(w->AnchorWorldPosition());
                // Anchors behind the camera or closer than its near plane are left out, which also
                // keeps the division by depth below sensible.
                if (s.z > camera->NearClip) worldUiOrder.push_back({s.z, w});
            }
            // Far to near: depth testing is off for the interface, so nearer labels cover farther
            // ones only by being drawn later.
            std::sort(worldUiOrder.begin(), worldUiOrder.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            for (const auto& [depth, w] : worldUiOrder) {
                const Vector3 s = camera->WorldToScreenPoint(w->AnchorWorldPosition());
                // Full size at the reference distance and smaller beyond it: a reference of 10
                // seen at depth 20 gives 0.5. A reference of 0 or less keeps the size constant.
                const float scale = w->ReferenceDistance > 0.0f ? w->ReferenceDistance / depth : 1.0f;
                PushList(w->Items, {s.x, s.y}, scale, frameStats);
            }
        }
        if (const UiDrawList* screen = world.ScreenUi()) PushList(*screen, {0.0f, 0.0f}, 1.0f, frameStats);
        if (uiVertices.empty()) return;
        const int quads = static_cast<int>(uiVertices.size() / 4);
        // Has to come before the draw, because quads beyond the index buffer's size would have no
        // indices.
        EnsureUiIndices(quads);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        const size_t bytes = uiVertices.size() * sizeof(UiVertex);
        if (bytes > uiVertexCapacity) uiVertexCapacity = std::max(bytes, uiVertexCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertexCapacity), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uiVertices.data());
        glUseProgram(uiProgram);
        glUniform2f(uiScreen, static_cast<float>(width), static_cast<float>(height));
        glUniform1i(uiTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        for (const UiBatch& b : uiBatches) {
            if (b.quadCount == 0) continue;
            glBindTexture(GL_TEXTURE_2D, b.texture != 0 ? b.texture : whiteTexture);
            // The last argument is a byte offset into the index buffer: quad 10 starts at index
            // 60, byte 240.
            glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT, reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
            ++frameStats.DrawCalls;
        }
        glBindVertexArray(0);
    }
};

// The GL context must be current here. A failed setup does not throw; ask IsReady.
Renderer::Renderer(RenderWorld& world, const TextShaper& text) : impl(std::make_unique<Impl>(world, text)) {
    impl->ready = impl->Initialise();
}

Renderer::~Renderer() = default;

bool Renderer::IsReady() const { return impl->ready; }

// Hands the size to the render world too, so camera projection and interface layout agree with
// what is drawn. Sizes of zero or below, as from a minimised window, keep the last good one.
void Renderer::SetViewport(int width, int height) {
    if (width <= 0 || height <= 0) return;
    impl->width = width;
    impl->height = height;
    impl->world.SetViewportSize(width, height);
}

// Draws one frame into the bound framebuffer; showing it is left to the caller. The counters
// restart first, so a renderer that is not ready reports zeros.
void Renderer::Draw() {
    stats = RendererStats{};
    if (!impl->ready) return;
    ++impl->frame;
    // The scan for dead meshes is spread out to every 300th frame and runs before any group is
    // filled.
    if (impl->frame % 300 == 0) impl->PurgeDeadMeshes();
    Camera* camera = impl->world.MainCamera();
    glViewport(0, 0, impl->width, impl->height);
    const Color clear = camera != nullptr ? camera->ClearColor : Color::Black();
    // Alpha is cleared to 1 because the shadow pass reads it as "no shade here".
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    // glClear obeys the depth mask; with it off, last frame's depth would remain.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera != nullptr) {
        const Matrix4 viewProjection = camera->ViewProjectionMatrix();
        impl->DrawMeshes(viewProjection, stats);
        impl->DrawEffects(*camera, viewProjection, stats);
    }
    impl->DrawUi(camera, stats);
    // The shadows and the blended passes leave alpha below 1; a compositor would show the
    // desktop through such a window.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    stats.CachedTexts = static_cast<int>(impl->textCache.size());
}

// Reads the bound framebuffer, so call it after Draw and before the buffers are swapped. The rows
// come out top first, four bytes per pixel. On false the contents of `rgba` are not usable.
bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = impl->width;
    height = impl->height;
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows start at the bottom.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> row(stride);
    // Swaps rows from both ends towards the middle: a height of 5 needs two swaps and leaves the
    // centre row in place.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<size_t>(y) * stride;
        std::uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * stride;
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    // The picture is made opaque whatever alpha the framebuffer returned.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool Renderer::SaveScreenshot(const std::string& path) const {
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::ErrorF("[Render]: could not read the frame back for the screenshot '{}'", path);
        return false;
    }
    // The stride is given in bytes, and a return of 0 means the file could not be written.
    if (stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4) == 0) {
        Log::ErrorF("[Render]: could not write the screenshot '{}'", path);
        return false;
    }
    Log::InfoF("[Render]: screenshot saved to {}", path);
    return true;
}

}  // namespace Engine
