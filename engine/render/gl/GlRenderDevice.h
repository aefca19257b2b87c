#pragma once
// The OpenGL 3.3 core backend of the renderer. Frames are drawn into an offscreen target of the
// screen size, which is copied to the window at the end of the frame and kept for captures. With
// a brightness curve other than the identity, the copy goes through the curve into a second
// target first (the frame as shown), and that one is copied to the window.
// Needs a current GL 3.3 context on the calling thread.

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
    struct Uniforms {
        int model, viewProjection, normalMatrix, mainTex, tint, cutoff, lit, ambient, lightCount,
            lightPosition, lightColor, lightRange, cameraPosition, fog, fogColor, fogStart, fogEnd;
    };

    GlRenderDevice() = default;
    bool Init(std::string& error);
    unsigned Link(const char* vertex, const char* fragment, const char* name, std::string& error);
    void UseProgram(unsigned id);
    void SetAdditive(bool on);
    void SetDepthTest(bool on);
    void ResizeTarget(glm::ivec2 size);
    // Draws the frame through the brightness curve into the shown target; false when the curve
    // is the identity (the drawn frame is the one shown).
    bool ApplyBrightness();
    GpuMesh& Upload(const Mesh& mesh);
    unsigned Bind(const Texture* texture);
    void SetBlend(bool on);
    void SetDepthWrite(bool on);
    void SetCulling(bool on);
    void Purge();

    unsigned program = 0;
    unsigned uiProgram = 0, uiVao = 0, uiVbo = 0;
    int uiScreenSize = -1, uiMainTex = -1;
    unsigned currentProgram = 0;
    bool additive = false, depthTest = true;
    Uniforms u{};
    unsigned framebuffer = 0, colorTexture = 0, depthBuffer = 0;
    glm::ivec2 targetSize{0, 0};
    // The frame as shown, and the curve it went through (a 256 x 1 table).
    unsigned shownFramebuffer = 0, shownBuffer = 0;
    glm::ivec2 shownSize{0, 0};
    unsigned brightnessProgram = 0, brightnessVao = 0, curveTexture = 0;
    int brightnessFrame = -1, brightnessCurve = -1;
    float curveGamma = 1.0f;
    bool curveIsIdentity = true;
    bool shownIsCurrent = false;  // the last frame went through the curve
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
