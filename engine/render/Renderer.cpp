/*
 * Turns the scene into one frame for the render device: it picks the 3D scale, builds text,
 * particle and sprite meshes, then culls, lights and sorts the draws, and lays out the UI as
 * batches of textured triangles. OnRenderStep runs these in a fixed order, because the draws hold
 * raw pointers to meshes and materials that the builders make or change just before. World text
 * and UI take their glyphs from one font atlas, flushed once both have asked for theirs. Sprites
 * and images reach their textures through ids into one list. Screen captures are queued and filled
 * after the frame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <unordered_map>

#include "engine/core/SceneObject.h"
#include "engine/math/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SceneRenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace gk {
namespace {

std::shared_ptr<Material> GlyphMaterial(const std::shared_ptr<Texture>& atlas, bool fogged) {
    auto material = Material::UnlitTransparent("Text");
    material->fogged = fogged;
    material->SetTexture("_MainTex", atlas);
    return material;
}

// Adds the triangles a-b-c and a-c-d to the last batch. Begin must have run before, since there is
// no batch to count them in otherwise.
void Quad(Renderer::UiFrame& out, glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
          Color color) {
    const UiVertex a{min, uvMin, color}, b{{max.x, min.y}, {uvMax.x, uvMin.y}, color},
        c{max, uvMax, color}, d{{min.x, max.y}, {uvMin.x, uvMax.y}, color};
    out.vertices.insert(out.vertices.end(), {a, b, c, a, c, d});
    out.batches.back().vertexCount += 6;
}

// Opens a new batch only when the texture or the clip differs from the last one's, so neighbouring
// graphics share a draw call and the drawing order is kept. The count starts at 0 and grows as
// Quad and RadialFill add vertices.
void Begin(Renderer::UiFrame& out, const Texture* texture, const std::optional<Rect>& clip) {
    if (out.batches.empty() || out.batches.back().texture != texture ||
        out.batches.back().clip != clip) {
        out.batches.push_back({texture, static_cast<int>(out.vertices.size()), 0, clip});
    }
}

// A clockwise fill from the top of the rectangle round to amount of a full turn, as a fan.
void RadialFill(Renderer::UiFrame& out, Rect r, float amount, glm::vec2 uvMin, glm::vec2 uvMax,
                Color color) {
    const glm::vec2 centre = r.Center(), half = r.Size() * 0.5f;
    // A flat rectangle would make uvAt divide by zero.
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    const float full = 2.0f * std::numbers::pi_v<float>;
    const float end = amount * full;
    // The angle from straight up to the top right corner: 45 degrees for a square, about 63 for a
    // box twice as wide as it is high. The other three corners mirror it.
    const float corner = std::atan2(half.x, half.y);
    std::vector<float> angles{0.0f};
    for (float c : {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                    full - corner}) {
        // Corners within the sweep become points of the fan, so that its outline follows the
        // rectangle instead of cutting across. On a square, an amount of 0.25 gives the angles 0,
        // 45 and 90 degrees, hence two triangles.
        if (c < end) angles.push_back(c);
    }
    angles.push_back(end);
    // Goes from the centre in direction t, clockwise from up, to whichever edge comes first, the
    // side or the top or bottom. The 1e30 takes an axis the direction hardly moves along out of
    // the choice, without dividing by almost zero.
    auto point = [&](float t) {
        const glm::vec2 dir{std::sin(t), std::cos(t)};
        const float sx = std::abs(dir.x) > 1e-6f ? half.x / std::abs(dir.x) : 1e30f;
        const float sy = std::abs(dir.y) > 1e-6f ? half.y / std::abs(dir.y) : 1e30f;
        return centre + dir * std::min(sx, sy);
    };
    auto uvAt = [&](glm::vec2 p) { return uvMin + (uvMax - uvMin) * ((p - r.Min()) / r.Size()); };
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 p0 = point(angles[i]), p1 = point(angles[i + 1]);
        out.vertices.push_back({centre, uvAt(centre), color});
        out.vertices.push_back({p0, uvAt(p0), color});
        out.vertices.push_back({p1, uvAt(p1), color});
        out.batches.back().vertexCount += 3;
    }
}

}  // namespace

Renderer::Renderer(Engine& owner) : engine(owner) {
    engine.AddSystem(*this);
    // Both materials show the same atlas and differ only in fog, so CollectDraws can pick one per
    // text without changing either.
    textMaterial = GlyphMaterial(font.AtlasTexture(), true);
    unfoggedTextMaterial = GlyphMaterial(font.AtlasTexture(), false);
}

Renderer::~Renderer() {
    engine.RemoveSystem(*this);
}

TextureId Renderer::RegisterTexture(std::shared_ptr<Texture> texture) {
    registered.push_back(std::move(texture));
    // The id is the index plus one, which leaves 0 free to mean no texture.
    return static_cast<TextureId>(registered.size());
}

void Renderer::ReleaseTexture(TextureId id) {
    // Empties the slot but leaves it in the list, because removing it would shift the ids of all
    // later textures. FindTexture gives null for a released id.
    if (id != 0 && id <= registered.size()) registered[id - 1].reset();
}

void Renderer::SetSprite(const std::string& name, std::shared_ptr<Texture> texture) {
    // A name sits in sprites or in spriteMakers, not in both; GetSprite looks in sprites first, so
    // a maker left here would be dead weight.
    spriteMakers.erase(name);
    sprites[name] = RegisterTexture(std::move(texture));
}

void Renderer::SetSpriteMaker(const std::string& name, std::function<Image()> maker) {
    sprites.erase(name);
    if (maker) spriteMakers[name] = std::move(maker);
}

bool Renderer::HasSprite(const std::string& name) const {
    return sprites.contains(name) || spriteMakers.contains(name);
}

// Makes a sprite's texture when it is first asked for and keeps it under its name, so the maker
// runs once. An unknown name gives null, which the callers take as no texture.
std::shared_ptr<Texture> Renderer::GetSprite(const std::string& name) {
    if (auto made = sprites.find(name); made != sprites.end()) return FindTexture(made->second);
    auto maker = spriteMakers.find(name);
    if (maker == spriteMakers.end()) return nullptr;
    auto texture = std::make_shared<Texture>(maker->second());
    // Icons and cut-outs: their edges must not wrap round to the far side.
    texture->wrapMode = WrapMode::Clamp;
    spriteMakers.erase(maker);
    sprites[name] = RegisterTexture(texture);
    return texture;
}

std::shared_ptr<Texture> Renderer::FindTexture(TextureId id) const {
    if (id == 0 || id > registered.size()) return nullptr;
    return registered[id - 1];
}

void Renderer::CaptureScreenToTexture(std::shared_ptr<Texture> target,
                                      std::function<void(Texture&)> done) {
    // The request only waits here until OnAfterRenderStep fills the target. With a null target it
    // is dropped, and done is not called.
    if (target) captures.push_back({std::move(target), std::move(done)});
}

void Renderer::OnSceneTeardown() {
    // The map is keyed by the addresses of the scene's particle systems, so it must not outlive
    // them.
    particleMeshes.clear();
}

FrameData Renderer::MakeFrame() const {
    FrameData frame;
    frame.size = glm::max(engine.GetPlatform().ScreenSize(), glm::ivec2(1));
    frame.settings = renderSettings;
    frame.gamma = gamma;
    // Settings found in the scene replace the renderer's own as a whole, not field by field.
    if (const auto* own = engine.scene.FindObjectOfType<SceneRenderSettings>())
        frame.settings = own->settings;
    // The cast is there because Camera::Main wants a non-const engine. Without a camera hasCamera
    // stays false, and OnRenderStep then builds no 3D draws but still draws the UI.
    if (Camera* camera = Camera::Main(const_cast<Engine&>(engine))) {
        frame.hasCamera = true;
        frame.clearColor = camera->backgroundColor;
        frame.view = camera->ViewMatrix();
        frame.projection = camera->ProjectionMatrix();
        frame.cameraPosition = camera->GetTransform().Position();
    }
    return frame;
}

void Renderer::OnRenderStep() {
    ++frameCount;
    // Without a GPU (headless runs) there is nothing to draw for; the game runs the same.
    RenderDevice* device = engine.GetPlatform().GetRenderDevice();
    // With prepareWithoutDevice set, the meshes, draws and UI are built even when there is no
    // device; only the part after the second check is left out.
    if (!device && !prepareWithoutDevice) return;
    font.ResetWhenFull();
    renderScale = ChooseScale();
    FrameData frame = MakeFrame();
    frame.renderScale = renderScale;
    std::vector<DrawItem> draws;
    if (frame.hasCamera) {
        // Both builders must run before CollectDraws: it keeps raw pointers to the meshes and
        // materials that they create or replace.
        BuildGeneratedMeshes(frame);
        UpdateSprites();
        draws = CollectDraws(frame);
    }
    lastUi = BuildUi();
    // Has to come after both BuildGeneratedMeshes and BuildUi, as each may ask for glyphs the
    // atlas did not hold yet, and before the device draws with it.
    font.FlushChanges();

    if (!device) return;
    device->BeginFrame(frame);
    // Draws one layer's items in their sorted order. The depth is cleared once, before the first
    // item over the world, so that these items are tested against each other but not against
    // walls; when the layer is empty nothing is cleared.
    auto drawLayer = [&](DrawLayer layer) {
        bool first = true;
        for (const DrawItem& item : draws) {
            if (item.layer != layer) continue;
            if (first && layer == DrawLayer::OverWorld) device->ClearDepth();
            first = false;
            device->Draw(item);
        }
    };
    drawLayer(DrawLayer::World);
    drawLayer(DrawLayer::OverWorld);
    device->EndScene();
    if (!lastUi.batches.empty()) device->DrawUi(lastUi.vertices, lastUi.batches);
    // Comes after EndScene and DrawUi, so these particles lie over the interface and are drawn at
    // the screen's own size.
    drawLayer(DrawLayer::OverInterface);
    device->EndFrame();
    stats = device->LastFrameStats();
}

void Renderer::OnAfterRenderStep() {
    if (captures.empty()) return;
    std::vector<CaptureRequest> now;
    // Takes the whole queue first, so a capture requested from inside a done callback waits for
    // the next frame instead of changing the list being walked.
    now.swap(captures);
    const Image frame = engine.GetPlatform().CaptureFrame();
    for (CaptureRequest& request : now) {
        request.target->image = frame;
        request.target->MarkChanged();
        if (request.done) request.done(*request.target);
    }
}

// A fixed scale wins over the quality setting, and only Auto quality measures frames.
float Renderer::ChooseScale() {
    constexpr float kMinimum = RenderScaleChooser::kMinimumScale;
    if (fixedScale) return std::clamp(*fixedScale, kMinimum, 1.0f);
    if (quality != RenderQuality::Auto) {
        // Forgets what Auto had learned, so switching back to it starts at full scale with an
        // empty window.
        scaleChooser.Reset();
        return quality == RenderQuality::Low ? kMinimum : 1.0f;
    }
    const double work = engine.GetPlatform().LastFrameWorkTime();
    // Without a measured time the current scale stays, and no zero gets into the window to pull
    // its slow frames down.
    if (work <= 0.0) return scaleChooser.Scale();
    const int rate = engine.time.TargetFrameRate();
    // The budget is one frame at the target rate: about 16.7 ms at 60. When no rate is set, 30 is
    // assumed, so about 33.3 ms.
    return scaleChooser.AddFrame(work, 1.0 / (rate > 0 ? rate : 30));
}

void Renderer::BuildGeneratedMeshes(const FrameData& frame) {
    const auto advance = [this](char32_t cp, int size) {
        return font.Advance(cp, static_cast<float>(size));
    };
    for (TextMesh* text : engine.scene.FindObjectsOfType<TextMesh>()) {
        if (!text->IsActiveAndEnabled()) continue;
        // The key gathers what the mesh is built from, so an unchanged text costs only this
        // string. A new property that affects the glyphs' places or colours must be added, or
        // edits to it will not show. Fog is left out because it only picks the material in
        // CollectDraws.
        std::string key = text->text;
        // The zero byte ends the text; without it "A1" at size 2 and "A" at size 12 would both
        // begin with "A12".
        key += '\0';
        key += std::to_string(text->fontSize) + ',' + std::to_string(text->characterSize) + ',' +
               std::to_string(static_cast<int>(text->anchor)) + ',' +
               std::to_string(static_cast<int>(text->alignment)) + ',' +
               std::to_string(text->letterSpacing) + ',' + std::to_string(text->lineSpacing) + ',' +
               (text->richText ? "r" : "p") + ',' + std::to_string(text->color.r) + ',' +
               std::to_string(text->color.g) + ',' + std::to_string(text->color.b) + ',' +
               std::to_string(text->color.a);
        if (text->mesh && key == text->builtKey) continue;
        TextLayoutSettings settings;
        settings.fontSize = std::max(1, text->fontSize);
        settings.wrap = false;
        settings.letterSpacing = text->letterSpacing;
        settings.lineSpacing = text->lineSpacing;
        settings.richText = text->richText;
        settings.alignment = text->alignment;
        // The first layout only measures the block. The second gets that size as its box, so lines
        // are aligned within the block's own width.
        const TextLayout measured = LayoutText(text->text, settings, advance);
        settings.boxSize = {measured.width, measured.height};
        const TextLayout layout = LayoutText(text->text, settings, advance);
        // The anchor is read as a cell of a 3 by 3 grid, column anchor % 3 and row anchor / 3 from
        // the top. 0 puts the object at the block's top left, with the origin at (0, -height); 4
        // puts it in the middle, 8 at the bottom right.
        const int anchor = static_cast<int>(text->anchor);
        const glm::vec2 origin{-(anchor % 3) * 0.5f * measured.width,
                               -(2 - anchor / 3) * 0.5f * measured.height};
        auto mesh = std::make_shared<Mesh>();
        const float unit = text->characterSize;
        for (const TextLine& line : layout.lines) {
            // Y points up here, so the baseline lies below the line's top by the ascent of its
            // font size.
            const float baseline = line.top - font.AscentFraction() * static_cast<float>(line.size);
            for (const PlacedGlyph& placed : line.glyphs) {
                const AtlasGlyph& glyph = font.Glyph(placed.codepoint, placed.size);
                // Nothing to draw, and the glyphs after it keep their places, since the layout has
                // already set each x.
                if (glyph.empty) continue;
                const glm::vec2 pen = origin + glm::vec2(placed.x, baseline);
                const glm::vec2 min = (pen + glyph.boxMin) * unit,
                                max = (pen + glyph.boxMax) * unit;
                const auto first = static_cast<uint32_t>(mesh->vertices.size());
                mesh->vertices.insert(
                    mesh->vertices.end(),
                    {{min.x, min.y, 0}, {max.x, min.y, 0}, {max.x, max.y, 0}, {min.x, max.y, 0}});
                mesh->uv.insert(mesh->uv.end(), {glyph.uvMin,
                                                 {glyph.uvMax.x, glyph.uvMin.y},
                                                 glyph.uvMax,
                                                 {glyph.uvMin.x, glyph.uvMax.y}});
                // The order 0-2-1, 0-3-2 gives a right-hand normal along -Z, the same as the
                // normals set below.
                mesh->triangles.insert(mesh->triangles.end(),
                                       {first, first + 2, first + 1, first, first + 3, first + 2});
            }
        }
        mesh->normals.assign(mesh->vertices.size(), glm::vec3(0, 0, -1));
        mesh->colors.assign(mesh->vertices.size(), text->color);
        mesh->RecalculateBounds();
        text->mesh = std::move(mesh);
        text->builtKey = std::move(key);
    }

    for (ParticleSystem* system : engine.scene.FindObjectsOfType<ParticleSystem>()) {
        if (!system->IsActiveAndEnabled() || system->ParticleCount() == 0) continue;
        // Each system keeps its mesh from frame to frame, so the vertex lists are refilled rather
        // than allocated anew.
        ParticleMesh& entry = particleMeshes[system];
        if (!entry.mesh) entry.mesh = std::make_shared<Mesh>();
        entry.material = system->SharedMaterial();
        entry.layer = system->sortingLayer > 0 ? DrawLayer::OverInterface : system->layer;
        entry.frame = frameCount;
        BuildParticleMesh(*system, frame, *entry.mesh);
    }
    // An entry not stamped this frame belongs to a system that is gone, disabled or out of
    // particles. Left in, CollectDraws would go on drawing its last quads.
    std::erase_if(particleMeshes,
                  [&](const auto& entry) { return entry.second.frame != frameCount; });
}

void Renderer::UpdateSprites() {
    for (SpriteRenderer* sprite : engine.scene.FindObjectsOfType<SpriteRenderer>()) {
        if (!sprite->IsActiveAndEnabled()) continue;
        // The id wins over the name. GetSprite is tried when the id leads to no texture, and may
        // run the sprite's maker right here.
        std::shared_ptr<Texture> texture = FindTexture(sprite->texture);
        if (!texture && !sprite->sprite.empty()) texture = GetSprite(sprite->sprite);
        const Material* drawn = sprite->DrawnMaterial();
        // A shared material that already shows this texture stays shared.
        if (!drawn || drawn->MainTexture() != texture)
            sprite->GetMaterial().SetTexture("_MainTex", texture);
        sprite->UpdateMesh(texture ? glm::ivec2(texture->Width(), texture->Height())
                                   : glm::ivec2(0));
    }
}

void Renderer::BuildParticleMesh(const ParticleSystem& system, const FrameData& frame,
                                 Mesh& mesh) const {
    // Quads facing the camera, in the world.
    const glm::vec3 right{frame.view[0][0], frame.view[1][0], frame.view[2][0]};
    // Rows 0 and 1 of the view matrix are the camera's right and up in world space. glm indexes by
    // column first, so a row is read across three columns.
    const glm::vec3 up{frame.view[0][1], frame.view[1][1], frame.view[2][1]};
    // Negated to agree with the winding of the triangles below.
    const glm::vec3 toCamera = -glm::cross(right, up);
    mesh.vertices.clear();
    mesh.normals.clear();
    mesh.uv.clear();
    mesh.colors.clear();
    mesh.triangles.clear();
    for (const Particle& particle : system.Particles()) {
        const glm::vec3 centre = system.WorldPosition(particle);
        const float half = particle.size * 0.5f;
        const glm::vec3 r = right * half, u = up * half;
        const auto first = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(),
                             {centre - r - u, centre + r - u, centre + r + u, centre - r + u});
        mesh.uv.insert(mesh.uv.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
        mesh.colors.insert(mesh.colors.end(), 4, particle.color);
        mesh.normals.insert(mesh.normals.end(), 4, toCamera);
        mesh.triangles.insert(mesh.triangles.end(),
                              {first, first + 2, first + 1, first, first + 3, first + 2});
    }
    mesh.RecalculateBounds();
    // The same Mesh object is filled anew each frame, so it has to be marked, or data cached for
    // it would stay at the last frame's quads.
    mesh.MarkChanged();
}

// Collects the lights, keeps the draws the camera can see, gives each lit one its lights and sorts
// them all in one list. The layers are mixed in it; OnRenderStep picks them apart and keeps the
// order within each.
std::vector<DrawItem> Renderer::CollectDraws(const FrameData& frame) const {
    struct Candidate {
        DrawItem item;
        Bounds bounds;  // in the world
        glm::vec3 centre;
        float distance;
    };
    std::vector<PointLightData> lights;
    for (Light* light : engine.scene.FindObjectsOfType<Light>()) {
        if (!light->IsActiveAndEnabled() || light->intensity <= 0.0f || light->range <= 0.0f)
            continue;
        lights.push_back(
            {light->GetTransform().Position(), light->color * light->intensity, light->range});
        // Scaling by the intensity may have touched the alpha as well, so it is set back to 1.
        lights.back().color.a = 1.0f;
    }

    // Without a camera there is no view to leave anything out of.
    const Frustum frustum(frame.projection * frame.view);
    std::vector<Candidate> candidates;
    auto add = [&](const Mesh* mesh, const Material* material, const glm::mat4& model,
                   DrawLayer layer) {
        if (!mesh || !material || mesh->IndexCount() == 0) return;
        // A cut-out whose cut-off lies above every alpha its texture and tint give shows nothing.
        if (material->renderQueue == RenderQueue::Cutout) {
            // If the texture's highest alpha is 0.6 and the tint's is 0.5, no pixel gets above
            // 0.3, so a cut-off of 0.4 drops the draw. A cut-off equal to that product keeps it.
            const Texture* texture = material->MainTexture().get();
            const float most = (texture ? texture->MaxAlpha() : 1.0f) * material->Tint().a;
            if (most < material->Cutoff()) return;
        }
        const Bounds bounds = Bounds{mesh->BoundsMin(), mesh->BoundsMax()}.Transformed(model);
        if (frame.hasCamera && !frustum.Intersects(bounds)) return;
        Candidate c;
        c.item.mesh = mesh;
        c.item.material = material;
        c.item.model = model;
        c.item.layer = layer;
        c.bounds = bounds;
        c.centre = glm::vec3(model * glm::vec4(mesh->BoundsCenter(), 1.0f));
        // Sorting goes by the middle of the bounds, not by the nearest point, so a large object
        // counts as far away as its centre even when its edge is close.
        c.distance = glm::distance(c.centre, frame.cameraPosition);
        candidates.push_back(c);
    };
    for (MeshRenderer* renderer : engine.scene.FindObjectsOfType<MeshRenderer>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        add(renderer->mesh.get(), renderer->DrawnMaterial(),
            renderer->GetTransform().LocalToWorld(), renderer->layer);
    }
    for (TextMesh* text : engine.scene.FindObjectsOfType<TextMesh>()) {
        if (!text->IsActiveAndEnabled()) continue;
        // A text without a built mesh gives null here, and add passes over it.
        add(text->BuiltMesh().get(), text->fogged ? textMaterial.get() : unfoggedTextMaterial.get(),
            text->GetTransform().LocalToWorld(), DrawLayer::World);
    }
    for (SpriteRenderer* sprite : engine.scene.FindObjectsOfType<SpriteRenderer>()) {
        if (!sprite->IsActiveAndEnabled()) continue;
        add(sprite->BuiltMesh().get(), sprite->DrawnMaterial(),
            sprite->GetTransform().LocalToWorld(), sprite->layer);
    }
    for (const auto& [system, entry] : particleMeshes) {
        // BuildParticleMesh has already put the corners in world space, so the model matrix must
        // be the identity; the system's own transform would move them twice.
        add(entry.mesh.get(), entry.material.get(), glm::mat4(1.0f), entry.layer);
    }

    // A light whose range ends before the draw's bounds adds nothing to any of its pixels (its
    // fade is 0 from the range on), so it is not passed. Of more than a draw can take, the
    // nearest are.
    std::vector<int> reaching;
    reaching.reserve(lights.size());
    for (Candidate& c : candidates) {
        reaching.clear();
        // Unlit draws keep a light count of 0.
        if (!c.item.material->lit) continue;
        for (size_t i = 0; i < lights.size(); ++i) {
            if (c.bounds.SquaredDistanceTo(lights[i].position) < lights[i].range * lights[i].range)
                reaching.push_back(static_cast<int>(i));
        }
        size_t count = reaching.size();
        if (count > static_cast<size_t>(kMaxLightsPerDraw)) {
            // Lights are ranked by distance less range, so reach counts as well as nearness: a
            // light 10 away with range 12 scores -2 and goes before one 3 away with range 4, which
            // scores -1. Only the first eight places need to be in order.
            std::partial_sort(
                reaching.begin(), reaching.begin() + kMaxLightsPerDraw, reaching.end(),
                [&](int a, int b) {
                    return glm::distance(lights[a].position, c.centre) - lights[a].range <
                           glm::distance(lights[b].position, c.centre) - lights[b].range;
                });
            count = kMaxLightsPerDraw;
        }
        for (size_t i = 0; i < count; ++i) c.item.lights[i] = lights[reaching[i]];
        c.item.lightCount = static_cast<int>(count);
    }

    // Opaque and cutout: grouped by material (fewer state changes), the groups from the one with
    // the nearest draw on (what lies behind is then mostly turned away by the depth test before
    // it is shaded), near to far within each; transparent: far to near so that each blends over
    // what lies behind it.
    std::unordered_map<const Material*, float> nearest;
    for (const Candidate& c : candidates) {
        // The first draw of a material sets its distance and later ones can only lower it. Every
        // candidate's material gets an entry, so the lookups in the sort below add none.
        auto [at, added] = nearest.try_emplace(c.item.material, c.distance);
        if (!added) at->second = std::min(at->second, c.distance);
    }
    std::stable_sort(
        candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
            const RenderQueue qa = a.item.material->renderQueue, qb = b.item.material->renderQueue;
            if (qa != qb) return qa < qb;
            if (qa == RenderQueue::Transparent) return a.distance > b.distance;
            if (a.item.material != b.item.material) {
                const float na = nearest[a.item.material], nb = nearest[b.item.material];
                if (na != nb) return na < nb;
                // Two materials may have the same nearest distance; the address then decides, so
                // that their draws do not mix.
                return a.item.material < b.item.material;
            }
            // Draws of one mesh stay together too, so distance decides only between draws that
            // share both material and mesh.
            if (a.item.mesh != b.item.mesh) return a.item.mesh < b.item.mesh;
            return a.distance < b.distance;
        });
    std::vector<DrawItem> items;
    items.reserve(candidates.size());
    for (const Candidate& c : candidates) items.push_back(c.item);
    return items;
}

Renderer::UiFrame Renderer::BuildUi() {
    UiFrame out;
    const Texture* atlas = font.AtlasTexture().get();
    // Graphics without a texture take all their corners from one white point of the glyph atlas,
    // so plain boxes and text next to each other can share a batch.
    const glm::vec2 white = font.WhiteUv();
    for (const DrawEntry& entry : BuildDrawList(engine.scene)) {
        Color color = entry.graphic->color;
        color.a *= entry.groupAlpha;
        if (color.a <= 0.0f || entry.rect.width <= 0.0f || entry.rect.height <= 0.0f) continue;
        if (dynamic_cast<const Text*>(entry.graphic)) {
            AppendText(entry, out);  // glyphs may spill out of their box, so never culled
        } else if (entry.clip && !entry.clip->Overlaps(entry.rect)) {
            continue;  // scrolled out of its view
        } else if (const auto* image = dynamic_cast<const UiImage*>(entry.graphic)) {
            std::shared_ptr<Texture> texture = FindTexture(image->texture);
            if (!texture && !image->sprite.empty()) texture = GetSprite(image->sprite);
            Rect r = entry.rect;
            if (texture && image->preserveAspect && texture->Height() > 0) {
                const float aspect =
                    static_cast<float>(texture->Width()) / static_cast<float>(texture->Height());
                // Fits the picture into the box and centres it: a square texture in a box of 200
                // by 100 is drawn 100 by 100, moved in by 50 on each side.
                const float width = std::min(r.width, r.height * aspect), height = width / aspect;
                r = {r.x + (r.width - width) * 0.5f, r.y + (r.height - height) * 0.5f, width,
                     height};
            }
            glm::vec2 uvMin = texture ? glm::vec2(0.0f) : white,
                      uvMax = texture ? glm::vec2(1.0f) : white;
            Begin(out, texture ? texture.get() : atlas, entry.clip);
            const float amount = image->type == UiImage::Type::Filled ? image->FillAmount() : 1.0f;
            if (amount <= 0.0f) continue;
            if (image->type == UiImage::Type::Filled &&
                image->fillMethod == UiImage::FillMethod::Radial360) {
                // A full turn falls through to the plain quad below, two triangles in place of a
                // fan of five.
                if (amount < 1.0f) {
                    RadialFill(out, r, amount, uvMin, uvMax, color);
                    continue;
                }
            } else if (amount < 1.0f) {
                const bool fromEnd = image->fillOrigin == UiImage::FillOrigin::End;
                const int axis = image->fillMethod == UiImage::FillMethod::Horizontal ? 0 : 1;
                glm::vec2 min = r.Min(), max = r.Max();
                // The rectangle and its texture coordinates are cut by the same share, so the
                // picture is uncovered rather than squeezed: at 0.25 from the start, a bar 100
                // pixels wide shows 25 pixels and the first quarter of its texture. Without a
                // texture uvCut is 0 and the white point stays put.
                const float cut = (max[axis] - min[axis]) * amount,
                            uvCut = (uvMax[axis] - uvMin[axis]) * amount;
                if (fromEnd) {
                    min[axis] = max[axis] - cut;
                    uvMin[axis] = uvMax[axis] - uvCut;
                } else {
                    max[axis] = min[axis] + cut;
                    uvMax[axis] = uvMin[axis] + uvCut;
                }
                r = Rect::MinMax(min, max);
            }
            Quad(out, r.Min(), r.Max(), uvMin, uvMax, color);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(entry.graphic)) {
            // A raw image is found by id alone and may show just a part of its texture, the
            // uvRect.
            const std::shared_ptr<Texture> texture = FindTexture(raw->texture);
            Begin(out, texture ? texture.get() : atlas, entry.clip);
            const glm::vec2 uvMin = texture ? raw->uvRect.Min() : white;
            const glm::vec2 uvMax = texture ? raw->uvRect.Max() : white;
            Quad(out, entry.rect.Min(), entry.rect.Max(), uvMin, uvMax, color);
        }
    }
    return out;
}

void Renderer::AppendText(const DrawEntry& entry, UiFrame& out) {
    // BuildUi has already checked the type, which this cast relies on.
    const auto& text = static_cast<const Text&>(*entry.graphic);
    Color color = text.color;
    color.a *= entry.groupAlpha;
    const TextLayoutSettings settings = text.LayoutSettings();
    // Canvas units to pixels, from the laid-out box to the box on the screen.
    float scale = 1.0f;
    // A box 200 units wide shown 300 pixels wide gives 1.5. A box with no width goes by its
    // height, and with neither the scale stays 1.
    if (settings.boxSize.x > 0.0f) {
        scale = entry.rect.width / settings.boxSize.x;
    } else if (settings.boxSize.y > 0.0f) {
        scale = entry.rect.height / settings.boxSize.y;
    }
    // The layout works in canvas units at the text's own font size, so lines break at the same
    // places whatever the screen's size.
    const TextLayout layout = LayoutText(text.text, settings, [this](char32_t cp, int size) {
        return font.Advance(cp, static_cast<float>(size));
    });
    Begin(out, font.AtlasTexture().get(), entry.clip);
    for (const TextLine& line : layout.lines) {
        const float baseline = line.top - font.AscentFraction() * static_cast<float>(line.size);
        for (const PlacedGlyph& placed : line.glyphs) {
            const float pixels = static_cast<float>(placed.size) * scale;
            // Glyphs are rasterised at whole pixel sizes, near the size they are shown at. Size 14
            // at scale 1.5 is exactly 21; size 15 gives 22.5 and is rasterised at 23.
            const int rasterSize = std::max(1, static_cast<int>(std::lround(pixels)));
            const AtlasGlyph& glyph = font.Glyph(placed.codepoint, rasterSize);
            if (glyph.empty) continue;
            // Shrinks or stretches the glyph from its raster size to the wanted one: 1 for the 21
            // above, about 0.978 for 22.5 from 23, which is just too far off to be snapped to
            // whole pixels below.
            const float k = pixels / static_cast<float>(rasterSize);
            glm::vec2 pen{entry.rect.x + placed.x * scale, entry.rect.y + baseline * scale};
            // Whole pixels keep glyphs drawn at their raster size sharp.
            if (std::abs(k - 1.0f) < 0.02f) pen = glm::round(pen);
            Quad(out, pen + glyph.boxMin * k, pen + glyph.boxMax * k, glyph.uvMin, glyph.uvMax,
                 color);
        }
    }
}

}  // namespace gk
