#pragma once
// Indexed triangle meshes with normals, UVs and vertex colours, and the procedural builders
// the content makes its shapes with.

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/render/RenderVersion.h"

namespace gk {

class Mesh {
public:
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<Color> colors;  // empty: white
    std::vector<uint32_t> triangles;

    // Call after changing the arrays: the GPU copy is made again on the next draw.
    void MarkChanged() { version = NextRenderVersion(); }
    [[nodiscard]] uint64_t Version() const { return version; }
    [[nodiscard]] int VertexCount() const { return static_cast<int>(vertices.size()); }
    [[nodiscard]] int IndexCount() const { return static_cast<int>(triangles.size()); }

    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    void RecalculateBounds();
    [[nodiscard]] glm::vec3 BoundsMin() const { return boundsMin; }
    [[nodiscard]] glm::vec3 BoundsMax() const { return boundsMax; }
    [[nodiscard]] glm::vec3 BoundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }

    // Appends another mesh moved by the matrix (for building one mesh of many parts).
    void Append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
    void SetColor(Color color);

private:
    uint64_t version = NextRenderVersion();
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
};

namespace MeshBuilder {

// Centred on the origin.
[[nodiscard]] std::shared_ptr<Mesh> Box(glm::vec3 size);
// In the xz plane facing +y, divided into a grid.
[[nodiscard]] std::shared_ptr<Mesh> Plane(glm::vec2 size, int divisions = 1);
// Along y from -height/2 to height/2, with caps.
[[nodiscard]] std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides = 16);
[[nodiscard]] std::shared_ptr<Mesh> Sphere(float radius, int rings = 12, int sectors = 24);
// A hollow tube along z from 0 to length, seen from the inside and the outside (mine tunnels,
// pipes), with an inner and an outer radius.
[[nodiscard]] std::shared_ptr<Mesh> Tube(float innerRadius, float outerRadius, float length,
                                         int sides = 16, int segments = 4);
// A box of rock whose faces are pushed in and out by smooth noise from the seed: the same seed
// always gives the same block.
[[nodiscard]] std::shared_ptr<Mesh> RockBlock(glm::vec3 size, float roughness, uint32_t seed,
                                              int divisions = 6);

}  // namespace MeshBuilder

// Smooth value noise in [0, 1] (used by the rock blocks and the procedural textures).
[[nodiscard]] float ValueNoise3(glm::vec3 p, uint32_t seed);
[[nodiscard]] float FractalNoise3(glm::vec3 p, uint32_t seed, int octaves);
// The z = 0 slice of the same noise at half the cost (flat pictures such as the HUD's icons).
[[nodiscard]] float ValueNoise2(glm::vec2 p, uint32_t seed);
[[nodiscard]] float FractalNoise2(glm::vec2 p, uint32_t seed, int octaves);

}  // namespace gk
