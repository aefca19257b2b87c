#pragma once
// Draws the frame in the render step: the scene through the main camera (opaque, then
// alpha-cutout, then transparent renderers, text meshes and particles far to near, each lit by
// the point lights that reach its bounds, the nearest when more do than a draw takes), then the UI
// canvases over it in draw order, then particle systems on a sorting layer above 0. The UI is one
// list of triangles cut into runs that share a texture: plain rectangles and texts all use the font
// atlas, so they batch together.
//
// Textures reach UI images and sprite renderers by id: RegisterTexture gives one, SetSprite names
// one for a sprite name. SetSpriteMaker names a sprite that is painted the first time something
// draws it, then kept (headless runs, which draw nothing, never paint it). CaptureScreenToTexture
// copies the frame as drawn (scene and UI) into a texture in the after-render step, for a raw image
// to show from the next frame on. The frame goes to the screen through the player's brightness
// curve (gamma, BrightnessCurve); captures for the game's own use are taken before the curve, so a
// captured frame shown again is not brightened twice, and screenshots after it.
//
// The 3D view may be drawn at a scale of the screen (fewer pixels to shade on a weak GPU) and
// stretched over it; the UI, overlay particles and captures are always at the screen's size, so
// what is tapped is where it is drawn. The quality says how the scale is chosen.
//
// Without a GPU (headless) it draws nothing, but every step up to the GPU still runs: the draw
// lists, the UI's triangles, the atlas, the text meshes and the captures (blank ones).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScaleChooser.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Graphic.h"

namespace gk {

class ParticleSystem;

// How the 3D view's resolution is chosen (the player's graphics setting).
enum class RenderQuality {
    Auto,  // follows the frame time, so that frames keep to the frame rate (RenderScaleChooser)
    High,  // the screen's own
    Low,   // the least the chooser goes to, RenderScaleChooser::kMinimumScale
};

class Renderer final : public EngineSystem {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Builds each frame's draw list, meshes and UI even without a GPU (tests of what would be
    // drawn); headless runs otherwise skip the work.
    bool prepareWithoutDevice = false;

    // Drawn with unless the scene brings its own (a SceneRenderSettings component).
    RenderSettings renderSettings;
    // The player's brightness: the gamma of the curve over the final image (1 changes nothing).
    float gamma = 1.0f;

    // High unless the app asks for more: a test's or a script's frames must not depend on how
    // fast the machine happens to be.
    RenderQuality quality = RenderQuality::High;
    // Fixes the 3D view's scale (kMinimumScale to 1) whatever the quality says.
    std::optional<float> fixedScale;
    // The scale the last frame's 3D view was drawn at.
    [[nodiscard]] float RenderScale() const { return renderScale; }

    void OnRenderStep() override;
    void OnAfterRenderStep() override;
    void OnSceneTeardown() override;

    // Builds the frame's sorted draw list without drawing (what OnRenderStep hands the GPU):
    // with a camera, only what its view volume holds, each draw with the lights reaching it.
    [[nodiscard]] std::vector<DrawItem> CollectDraws(const FrameData& frame) const;
    // What this frame is drawn with: the screen, the render settings, the main camera's view.
    [[nodiscard]] FrameData MakeFrame() const;
    [[nodiscard]] RenderStats LastFrameStats() const { return stats; }

    struct UiFrame {
        std::vector<UiVertex> vertices;
        std::vector<UiBatch> batches;
    };
    // The UI's triangles in draw order, cut into runs of one texture.
    [[nodiscard]] UiFrame BuildUi();
    [[nodiscard]] const UiFrame& LastUi() const { return lastUi; }

    [[nodiscard]] Font& GetFont() { return font; }
    [[nodiscard]] TextureId RegisterTexture(std::shared_ptr<Texture> texture);
    // Lets go of a registered texture: its id reads as none from then on (ids are not reused).
    void ReleaseTexture(TextureId id);
    // Both replace any earlier sprite or maker of that name.
    void SetSprite(const std::string& name, std::shared_ptr<Texture> texture);
    void SetSpriteMaker(const std::string& name, std::function<Image()> maker);
    // The name has a sprite, made or waiting for its first draw.
    [[nodiscard]] bool HasSprite(const std::string& name) const;
    [[nodiscard]] bool IsSpriteMade(const std::string& name) const {
        return sprites.contains(name);
    }
    // The sprite's texture, painting it now when only its maker is known; null when unknown.
    [[nodiscard]] std::shared_ptr<Texture> GetSprite(const std::string& name);
    // Null for 0 and for ids never given out.
    [[nodiscard]] std::shared_ptr<Texture> FindTexture(TextureId id) const;

    // At the end of this frame's render (the after-render step) the frame is copied into the
    // texture, which is resized to the screen; then done runs.
    void CaptureScreenToTexture(std::shared_ptr<Texture> target,
                                std::function<void(Texture&)> done = {});

private:
    struct CaptureRequest {
        std::shared_ptr<Texture> target;
        std::function<void(Texture&)> done;
    };
    struct ParticleMesh {
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        DrawLayer layer = DrawLayer::World;
        uint64_t frame = 0;
    };
    [[nodiscard]] float ChooseScale();
    void BuildGeneratedMeshes(const FrameData& frame);
    void UpdateSprites();
    void BuildParticleMesh(const ParticleSystem& system, const FrameData& frame, Mesh& mesh) const;
    void AppendText(const DrawEntry& entry, UiFrame& out);

    Engine& engine;
    RenderStats stats;
    Font font;
    UiFrame lastUi;
    std::vector<std::shared_ptr<Texture>> registered;  // by id - 1
    std::unordered_map<std::string, TextureId> sprites;
    std::unordered_map<std::string, std::function<Image()>> spriteMakers;
    std::vector<CaptureRequest> captures;
    std::shared_ptr<Material> textMaterial, unfoggedTextMaterial;
    std::unordered_map<const ParticleSystem*, ParticleMesh> particleMeshes;
    uint64_t frameCount = 0;
    RenderScaleChooser scaleChooser;
    float renderScale = 1.0f;
};

}  // namespace gk
