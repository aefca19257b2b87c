/*
 * Builds triangle meshes and the value noise that roughens them. Boxes, planes and rocks are
 * assembled from Quad grids, while the round shapes write their own rings of vertices; the
 * builders end in Finish, which brings bounds and version up to date. Vertices, normals and UVs
 * are parallel arrays that the triangles index. In the built shapes the cross product of a
 * triangle's edges from its first corner points to the visible side, which is also the direction
 * RecalculateNormals produces. The noise hashes integer lattice points, so it depends on position
 * and seed alone.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

namespace gk {

// The cross product is twice as long as the triangle's area, so summing it unnormalised gives
// larger triangles more weight. Only triangles that share an index are averaged: duplicated
// vertices along a seam keep separate normals.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    // An incomplete last triple is ignored: with 8 indices the last two are not read.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        const glm::vec3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (glm::vec3& n : normals) {
        const float length = glm::length(n);
        // A vertex in no triangle, or only in ones without area, has no direction to normalise; it
        // points up instead of becoming NaN.
        n = length > 1e-12f ? n / length : glm::vec3(0, 1, 0);
    }
    MarkChanged();
}

// Leaves the version as it is, so code that moves vertices still has to call MarkChanged. An empty
// mesh gets a box of no size at the origin.
void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices.front();
    for (const glm::vec3& v : vertices) {
        boundsMin = glm::min(boundsMin, v);
        boundsMax = glm::max(boundsMax, v);
    }
}

void Mesh::Append(const Mesh& other, const glm::mat4& transform) {
    // Taken before any vertex is added: with 4 vertices here, the other mesh's index 2 becomes 6.
    const auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals perpendicular to their surface under uneven scaling. It
    // needs a matrix that can be inverted, so no axis may be scaled to zero.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    const bool hadColors = !colors.empty() || !other.colors.empty();
    // Once either mesh has colours, the vertices already here are padded with white first;
    // otherwise the appended colours would land on the wrong vertices.
    if (hadColors && colors.size() < vertices.size()) colors.resize(vertices.size(), Color::white);
    for (size_t i = 0; i < other.vertices.size(); ++i) {
        vertices.push_back(glm::vec3(transform * glm::vec4(other.vertices[i], 1.0f)));
        normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i])
                                                   : glm::vec3(0, 1, 0));
        uv.push_back(i < other.uv.size() ? other.uv[i] : glm::vec2(0.0f));
        if (hadColors) colors.push_back(i < other.colors.size() ? other.colors[i] : Color::white);
    }
    for (uint32_t index : other.triangles) triangles.push_back(base + index);
    RecalculateBounds();
    MarkChanged();
}

void Mesh::SetColor(Color color) {
    // Covers the vertices present now; those appended later bring their own colour, or white.
    colors.assign(vertices.size(), color);
    MarkChanged();
}

namespace {

// The casts to unsigned let negative coordinates and overflow wrap in a defined way. The rotations
// between the coordinates make their order count, so that swapping x and y changes the mix.
uint32_t Hash(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h = (h << 11) | (h >> 21);
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Corner(int x, int y, int z, uint32_t seed) {
    // Keeps 24 bits, which a float holds exactly, so the result lies in [0, 1] with both ends
    // possible.
    return static_cast<float>(Hash(x, y, z, seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// The slope is zero at 0 and 1, so neighbouring noise cells join without a crease: 0.25 becomes
// 0.15625 and 0.5 stays 0.5.
float Smooth(float t) {
    return t * t * (3.0f - 2.0f * t);
}

// Divisions must be at least 1, since the grid steps divide by it. The normal is stored as given,
// so it has to point along axisV cross axisU, the side the triangles face.
void Quad(Mesh& mesh, glm::vec3 origin, glm::vec3 axisU, glm::vec3 axisV, glm::vec3 normal,
          int divisions) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (int j = 0; j <= divisions; ++j) {
        for (int i = 0; i <= divisions; ++i) {
            const float u = static_cast<float>(i) / static_cast<float>(divisions);
            const float v = static_cast<float>(j) / static_cast<float>(divisions);
            mesh.vertices.push_back(origin + axisU * u + axisV * v);
            mesh.normals.push_back(normal);
            mesh.uv.push_back({u, v});
        }
    }
    const auto row = static_cast<uint32_t>(divisions + 1);
    for (int j = 0; j < divisions; ++j) {
        for (int i = 0; i < divisions; ++i) {
            // With 2 divisions a row has 3 vertices, so the second cell of the first row gives the
            // triangles 1, 4, 2 and 2, 4, 5, counted from base.
            const uint32_t a = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
            mesh.triangles.insert(mesh.triangles.end(),
                                  {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh) {
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

// The faces share no vertices, so each keeps its flat normal and its full UV range: one division
// gives 24 vertices and 36 indices.
void BoxFaces(Mesh& mesh, glm::vec3 size, int divisions) {
    const glm::vec3 h = size * 0.5f;
    // Each face: a corner and two edges, seen from outside with u to the right and v up.
    Quad(mesh, {-h.x, -h.y, -h.z}, {size.x, 0, 0}, {0, size.y, 0}, {0, 0, -1},
         divisions);  // front (-z)
    Quad(mesh, {h.x, -h.y, h.z}, {-size.x, 0, 0}, {0, size.y, 0}, {0, 0, 1},
         divisions);  // back (+z)
    Quad(mesh, {-h.x, -h.y, h.z}, {0, 0, -size.z}, {0, size.y, 0}, {-1, 0, 0}, divisions);  // left
    Quad(mesh, {h.x, -h.y, -h.z}, {0, 0, size.z}, {0, size.y, 0}, {1, 0, 0}, divisions);    // right
    Quad(mesh, {-h.x, h.y, -h.z}, {size.x, 0, 0}, {0, 0, size.z}, {0, 1, 0}, divisions);    // top
    Quad(mesh, {-h.x, -h.y, h.z}, {size.x, 0, 0}, {0, 0, -size.z}, {0, -1, 0},
         divisions);  // bottom
}

}  // namespace

float ValueNoise3(glm::vec3 p, uint32_t seed) {
    // A plain cast to int would round towards zero and break the pattern there. With floor, -0.25
    // falls in cell -1 at fraction 0.75.
    const glm::vec3 cell = glm::floor(p);
    const glm::vec3 f = p - cell;
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y),
              z = static_cast<int>(cell.z);
    const float u = Smooth(f.x), v = Smooth(f.y), w = Smooth(f.z);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // Blends the cell's eight corners along x, then y, then z. Adjacent cells hash the same shared
    // corners, so their values meet at the border.
    const float x00 = lerp(Corner(x, y, z, seed), Corner(x + 1, y, z, seed), u);
    const float x10 = lerp(Corner(x, y + 1, z, seed), Corner(x + 1, y + 1, z, seed), u);
    const float x01 = lerp(Corner(x, y, z + 1, seed), Corner(x + 1, y, z + 1, seed), u);
    const float x11 = lerp(Corner(x, y + 1, z + 1, seed), Corner(x + 1, y + 1, z + 1, seed), u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

namespace {

// Octaves of a noise, each at twice the frequency and half the amplitude of the one before.
template <class Point, class Noise>
float Fractal(Point p, uint32_t seed, int octaves, Noise noise) {
    float sum = 0.0f, amplitude = 0.5f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each octave gets its own seed, so the finer ones are not shrunken copies of the first.
        sum += noise(p, seed + static_cast<uint32_t>(i) * 101u) * amplitude;
        total += amplitude;
        p *= 2.0f;
        amplitude *= 0.5f;
    }
    // Dividing by the summed amplitudes brings the result back to [0, 1]: three octaves add up to
    // 0.875. With no octaves the result is 0.
    return total > 0.0f ? sum / total : 0.0f;
}

}  // namespace

float FractalNoise3(glm::vec3 p, uint32_t seed, int octaves) {
    return Fractal(p, seed, octaves, ValueNoise3);
}

// Needs four corners instead of eight: at z = 0 the blend along z in ValueNoise3 has weight 0, so
// both functions agree there.
float ValueNoise2(glm::vec2 p, uint32_t seed) {
    const glm::vec2 cell = glm::floor(p);
    const glm::vec2 f = p - cell;
    const int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y);
    const float u = Smooth(f.x), v = Smooth(f.y);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    return lerp(lerp(Corner(x, y, 0, seed), Corner(x + 1, y, 0, seed), u),
                lerp(Corner(x, y + 1, 0, seed), Corner(x + 1, y + 1, 0, seed), u), v);
}

// Doubling the point leaves z = 0 in place, so this matches FractalNoise3 on that slice in every
// octave.
float FractalNoise2(glm::vec2 p, uint32_t seed, int octaves) {
    return Fractal(p, seed, octaves, ValueNoise2);
}

namespace MeshBuilder {

std::shared_ptr<Mesh> Box(glm::vec3 size) {
    auto mesh = std::make_shared<Mesh>();
    BoxFaces(*mesh, size, 1);
    return Finish(mesh);
}

std::shared_ptr<Mesh> Plane(glm::vec2 size, int divisions) {
    auto mesh = std::make_shared<Mesh>();
    // Quad divides by this number, so zero and negative values become 1.
    divisions = std::max(divisions, 1);
    Quad(*mesh, {-size.x * 0.5f, 0, -size.y * 0.5f}, {size.x, 0, 0}, {0, 0, size.y}, {0, 1, 0},
         divisions);
    return Finish(mesh);
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides) {
    auto mesh = std::make_shared<Mesh>();
    sides = std::max(sides, 3);
    const float h = height * 0.5f;
    // The last column repeats the first position with t = 1, so the texture runs on to its end
    // instead of back to 0 across the last side.
    for (int i = 0; i <= sides; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(sides);
        const float angle = t * glm::two_pi<float>();
        const glm::vec3 n(std::cos(angle), 0.0f, std::sin(angle));
        mesh->vertices.push_back(n * radius + glm::vec3(0, -h, 0));
        mesh->vertices.push_back(n * radius + glm::vec3(0, h, 0));
        mesh->normals.insert(mesh->normals.end(), {n, n});
        mesh->uv.insert(mesh->uv.end(), {{t, 0.0f}, {t, 1.0f}});
    }
    for (int i = 0; i < sides; ++i) {
        const auto a = static_cast<uint32_t>(i * 2);
        mesh->triangles.insert(mesh->triangles.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    // The caps have their own rim vertices, because the side's normals point outwards and would
    // shade the edge as if it were round. With 16 sides there are 34 side vertices and 18 for each
    // cap.
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? -h : h;
        const glm::vec3 n(0, cap == 0 ? -1.0f : 1.0f, 0);
        const auto centre = static_cast<uint32_t>(mesh->vertices.size());
        mesh->vertices.push_back({0, y, 0});
        mesh->normals.push_back(n);
        mesh->uv.push_back({0.5f, 0.5f});
        for (int i = 0; i <= sides; ++i) {
            const float angle =
                static_cast<float>(i) / static_cast<float>(sides) * glm::two_pi<float>();
            mesh->vertices.push_back({std::cos(angle) * radius, y, std::sin(angle) * radius});
            mesh->normals.push_back(n);
            mesh->uv.push_back({0.5f + std::cos(angle) * 0.5f, 0.5f + std::sin(angle) * 0.5f});
        }
        for (int i = 0; i < sides; ++i) {
            const uint32_t a = centre + 1 + static_cast<uint32_t>(i);
            // The caps face opposite ways, so the rim order is swapped for one of them; otherwise
            // it would face into the cylinder.
            if (cap == 0) {
                mesh->triangles.insert(mesh->triangles.end(), {centre, a, a + 1});
            } else {
                mesh->triangles.insert(mesh->triangles.end(), {centre, a + 1, a});
            }
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> Sphere(float radius, int rings, int sectors) {
    auto mesh = std::make_shared<Mesh>();
    // A single ring would consist of the two poles alone and enclose nothing.
    rings = std::max(rings, 2);
    sectors = std::max(sectors, 3);
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / static_cast<float>(rings);
        const float polar = v * glm::pi<float>();
        for (int s = 0; s <= sectors; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(sectors);
            const float azimuth = u * glm::two_pi<float>();
            // Rows run from the bottom pole to the top one. At a pole the whole row falls on one
            // point but keeps its separate u values, and one triangle of each cell there has no
            // area.
            const glm::vec3 n(std::sin(polar) * std::cos(azimuth), -std::cos(polar),
                              std::sin(polar) * std::sin(azimuth));
            mesh->vertices.push_back(n * radius);
            mesh->normals.push_back(n);
            mesh->uv.push_back({u, v});
        }
    }
    const auto row = static_cast<uint32_t>(sectors + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < sectors; ++s) {
            const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            mesh->triangles.insert(mesh->triangles.end(),
                                   {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    }
    return Finish(mesh);
}

// Makes the two walls only; the ends stay open, with no ring joining inner and outer radius.
std::shared_ptr<Mesh> Tube(float innerRadius, float outerRadius, float length, int sides,
                           int segments) {
    auto mesh = std::make_shared<Mesh>();
    sides = std::max(sides, 3);
    segments = std::max(segments, 1);
    for (int wall = 0; wall < 2; ++wall) {
        const float radius = wall == 0 ? innerRadius : outerRadius;
        const float facing = wall == 0 ? -1.0f : 1.0f;  // the inner wall faces the axis
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        for (int j = 0; j <= segments; ++j) {
            const float v = static_cast<float>(j) / static_cast<float>(segments);
            for (int i = 0; i <= sides; ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(sides);
                const float angle = u * glm::two_pi<float>();
                const glm::vec3 radial(std::cos(angle), std::sin(angle), 0.0f);
                mesh->vertices.push_back(radial * radius + glm::vec3(0, 0, v * length));
                mesh->normals.push_back(radial * facing);
                // Scaled by real lengths, one texture repeat per 4 units, so wider tubes do not
                // stretch it. Radius 2 and length 10 give u up to about 3.14 and v up to 2.5.
                mesh->uv.push_back({u * radius * glm::two_pi<float>() * 0.25f, v * length * 0.25f});
            }
        }
        const auto row = static_cast<uint32_t>(sides + 1);
        for (int j = 0; j < segments; ++j) {
            for (int i = 0; i < sides; ++i) {
                const uint32_t a = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
                // Both walls are laid out alike, so the opposite winding is what turns one towards
                // the axis and the other outwards.
                if (wall == 0) {
                    mesh->triangles.insert(mesh->triangles.end(),
                                           {a, a + row, a + 1, a + 1, a + row, a + row + 1});
                } else {
                    mesh->triangles.insert(mesh->triangles.end(),
                                           {a, a + 1, a + row, a + 1, a + row + 1, a + row});
                }
            }
        }
    }
    return Finish(mesh);
}

std::shared_ptr<Mesh> RockBlock(glm::vec3 size, float roughness, uint32_t seed, int divisions) {
    auto mesh = std::make_shared<Mesh>();
    BoxFaces(*mesh, size, std::max(divisions, 1));
    // Weld the seams so that the displaced faces stay closed: the same point is pushed along
    // the direction from the centre, by noise read at that point.
    const float scale = 1.5f / std::max({size.x, size.y, size.z, 1e-3f});
    for (glm::vec3& v : mesh->vertices) {
        const glm::vec3 direction = glm::length(v) > 1e-6f ? glm::normalize(v) : glm::vec3(0, 1, 0);
        // The longest side spans 4.5 noise cells however large the block is. Moving the noise from
        // [0, 1] to [-1, 1] lets it push both ways, by at most roughness.
        const float n = FractalNoise3(v * scale * 3.0f, seed, 3) * 2.0f - 1.0f;
        v += direction * n * roughness;
    }
    // The normals from BoxFaces belong to the flat faces, so they are made again from the
    // displaced triangles.
    mesh->RecalculateNormals();
    return Finish(mesh);
}

}  // namespace MeshBuilder

}  // namespace gk
