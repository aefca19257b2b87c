#pragma once
// What the renderer hands the GPU backend: one frame's camera, fog and lights, then sorted draws.
// The backend (render/gl) is the only code that talks to the GPU.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include <glm/glm.hpp>

#include "engine/core/Image.h"
#include "engine/math/Color.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Rect.h"

namespace gk {

class Mesh;
class Material;
class Texture;

// The most point lights one draw is lit by; with more in the scene each draw takes the nearest.
inline constexpr int kMaxLightsPerDraw = 8;

struct PointLightData {
    glm::vec3 position{0.0f};
    Color color = Color::white;  // times the intensity
    float range = 10.0f;
};

struct FrameData {
    glm::ivec2 size{1, 1};
    // The 3D view's share of the screen's size on each axis: below 1 it is drawn at fewer pixels
    // and stretched to the screen; the UI is always drawn at the screen's own.
    float renderScale = 1.0f;
    Color clearColor = Color::black;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    RenderSettings settings;
    bool hasCamera = false;
    // The player's brightness: the gamma of the curve the frame goes to the screen through.
    float gamma = 1.0f;
};

// A frame as drawn, or as shown on the screen (through the brightness curve).
enum class FrameStage { Drawn, Shown };

// Where a draw goes in the frame: the world; over the world, depth-tested only against the
// other draws of its layer (a gauge held before the eyes that no wall may cut); or over the UI
// without the depth test (particles over the interface).
enum class DrawLayer { World, OverWorld, OverInterface };

struct DrawItem {
    const Mesh* mesh = nullptr;
    DrawLayer layer = DrawLayer::World;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    int lightCount = 0;
    std::array<PointLightData, kMaxLightsPerDraw> lights{};
};

// A corner of a UI triangle: screen pixels ((0, 0) bottom left), texture coordinates, colour.
struct UiVertex {
    glm::vec2 position{0.0f};
    glm::vec2 uv{0.0f};
    Color color = Color::white;
};

// A run of UI triangles drawn with one texture in one draw call (null: white), only inside the
// clip rectangle in screen pixels when there is one (what a scroll view holds).
struct UiBatch {
    const Texture* texture = nullptr;
    int firstVertex = 0;
    int vertexCount = 0;
    std::optional<Rect> clip;
};

// Counted per frame by the backend: draw calls, and changes of program, texture, mesh, blend
// and depth state.
struct RenderStats {
    int drawCalls = 0;
    int stateChanges = 0;
};

// A frame: BeginFrame, the 3D view's draws (ClearDepth before those over the world), EndScene, then
// the UI and the overlay draws at the screen's size, EndFrame.
class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual void BeginFrame(const FrameData& frame) = 0;
    virtual void Draw(const DrawItem& item) = 0;
    // Forgets the depth drawn so far: what follows is drawn over it.
    virtual void ClearDepth() = 0;
    // The 3D view is done: drawn at a scale below 1, it is now stretched over the screen.
    virtual void EndScene() = 0;
    // The UI over what was drawn so far: blended, no depth, the batches in order.
    virtual void DrawUi(std::span<const UiVertex> vertices, std::span<const UiBatch> batches) = 0;
    virtual void EndFrame() = 0;
    [[nodiscard]] virtual RenderStats LastFrameStats() const = 0;
    // The last frame at that stage, top row first.
    [[nodiscard]] virtual Image Capture(FrameStage stage) = 0;
};

}  // namespace gk
