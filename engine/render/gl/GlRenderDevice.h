#pragma once
// The OpenGL 3.3 core backend of the renderer. Frames are drawn into an offscreen target of the
// screen size, which is copied to the window at the end of the frame and kept for captures. A 3D
// view at a scale below 1 is drawn into a smaller target of its own, the UI onto a clear layer of
// the screen's size, and the window shows the two laid together in one pass (the view stretched,
// bilinear): a pass over the screen costs a software GPU as much as a good part of the view. A
// capture lays them together again. With a brightness curve other than the identity, the frame
// as drawn goes through the curve into a target of its own (the frame as shown), which the
// window shows.
//
// The copy and the composite are drawn with programs of the renderer's own, compiled once with
// the device: the driver's blits (and its glGenerateMipmap) would compile programs of their own
// the first time each is used, stalling that frame (by some 60 ms on Mesa's software
// rasteriser). Needs a current GL 3.3 context on the calling thread.

#include <memory>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/render/RenderDevice.h"

namespace gk::gl {

class GlRenderDevice final : public RenderDevice {
public:
    // The device, or why the current context cannot run it (too old a GL, a shader that fails).
    [[nodiscard]] static std::variant<std::unique_ptr<GlRenderDevice>, std::string> Create();
    ~GlRenderDevice() override;
    GlRenderDevice(const GlRenderDevice&) = delete;
    GlRenderDevice& operator=(const GlRenderDevice&) = delete;

    void BeginFrame(const FrameData& frame) override;
    void Draw(const DrawItem& item) override;
    void ClearDepth() override;
    void EndScene() override;
    void DrawUi(std::span<const UiVertex> vertices, std::span<const UiBatch> batches) override;
    void EndFrame() override;
    [[nodiscard]] RenderStats LastFrameStats() const override { return lastStats; }
    [[nodiscard]] Image Capture(FrameStage stage) override;
    // Where the screen goes in the window at the end of a frame (the rest of the window black):
    // the window's size and the screen's area in it (x, y of its bottom left, width, height).
    void SetScreenArea(glm::ivec2 window, glm::ivec4 area);

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    // An offscreen framebuffer with its colour (a texture, to be copied from) and depth.
    struct Target {
        unsigned framebuffer = 0, color = 0, depth = 0;
        glm::ivec2 size{0, 0};
    };
    struct Uniforms {
        int model, viewProjection, normalMatrix, mainTex, tint, cutoff, lit, ambient, lightCount,
            lightPosition, lightColor, lightInverseRangeSquared, cameraPosition, fog, fogColor,
            fogEnd, fogInverseSpan;
    };

    GlRenderDevice() = default;
    bool Init(std::string& error);
    unsigned Link(const char* vertex, const char* fragment, const char* name, std::string& error);
    void UseProgram(unsigned id);
    void SetAdditive(bool on);
    void SetDepthTest(bool on);
    // smooth: stretched bilinear when copied (the scaled view), else copied pixel for pixel.
    void Resize(Target& target, glm::ivec2 size, bool smooth);
    static void Release(Target& target);
    // Draws from's colour, pixel for pixel, into the framebuffer into (0: the window) with its
    // bottom left at at, with the UI program: no copy waits on a program the driver would make of
    // its own for it.
    void Copy(const Target& from, unsigned into, glm::ivec2 at);
    // Lays the UI layer (the screen target) over the stretched scaled view, into the framebuffer
    // into with its bottom left at at.
    void Composite(unsigned into, glm::ivec2 at);
    // The brightness curve for this frame's gamma; false when it is the identity.
    bool UpdateCurve();
    // Draws from through the brightness curve into the shown target.
    void ApplyBrightness(const Target& from);
    GpuMesh& Upload(const Mesh& mesh);
    unsigned Bind(const Texture* texture);
    void SetBlend(bool on);
    void SetDepthWrite(bool on);
    void SetCulling(bool on);
    void Purge();

    unsigned program = 0;
    unsigned uiProgram = 0, uiVao = 0, uiVbo = 0;
    unsigned compositeProgram = 0, compositeVao = 0;
    int uiScreenSize = -1, uiMainTex = -1;
    unsigned currentProgram = 0;
    bool additive = false, depthTest = true;
    Uniforms u{};
    // At a scale below 1, the screen target holds only the UI layer, and the window shows its
    // composite over the scaled view; captured is where a capture composites them.
    Target screen, scaledView, captured;
    bool viewScaled = false;  // this frame's 3D view is being drawn into scaledView
    bool layered = false;     // this frame's UI went onto a layer over the scaled view
    // The frame as shown, when it went through the curve (a 256 x 1 table).
    Target shown;
    unsigned brightnessProgram = 0, brightnessVao = 0, curveTexture = 0;
    int brightnessFrame = -1, brightnessCurve = -1;
    float curveGamma = 1.0f;
    bool curveIsIdentity = true;
    bool shownIsCurrent = false;  // the last frame went through the curve
    // The window's size and where the screen lies in it (a band of a taller window).
    glm::ivec2 windowSize{0, 0};
    glm::ivec4 screenArea{0, 0, 0, 0};
    unsigned whiteTexture = 0;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    uint64_t frameNumber = 0;
    FrameData frame;
    RenderStats stats, lastStats;
    const Material* boundMaterial = nullptr;
    const Mesh* boundMesh = nullptr;
    unsigned boundTexture = 0;
    bool blend = false, depthWrite = true, culling = true;
};

}  // namespace gk::gl
