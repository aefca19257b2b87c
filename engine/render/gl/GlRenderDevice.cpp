/*
 * Draws frames with OpenGL: BeginFrame picks and clears a target, Draw adds scene items, EndScene
 * closes the 3D view, DrawUi lays the interface on top and EndFrame puts the result in the window.
 * A view at the screen's own size is drawn straight into the screen target; a scaled one has its
 * own target and is joined with the interface layer at the end. The setters skip GL calls by
 * comparing with remembered state, so code that changes GL directly must update those members too.
 * GPU copies of meshes and textures are made on use, remade when the version differs and dropped
 * when long unused.
 */
#include "engine/render/gl/GlRenderDevice.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/BrightnessCurve.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ShaderSource.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/ShaderPrograms.h"

namespace gk::gl {
namespace {

// Link ties the shader input names to these slots, and the vertex arrays in Init and Upload are
// laid out by the same numbers, so both sides must change together.
enum Attribute : GLuint { kPosition = 0, kNormal = 1, kUv = 2, kColor = 3 };
// Interleaved as 3 position, 3 normal, 2 uv and 4 colour floats, which makes 48 bytes a vertex.
constexpr int kFloatsPerVertex = 12;

// On success the caller owns the shader; on failure it is already deleted, error holds the
// driver's log and 0 comes back.
GLuint Compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to this size, and the zeroed array still ends the string when the
        // driver writes nothing.
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader does not compile: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

std::variant<std::unique_ptr<GlRenderDevice>, std::string> GlRenderDevice::Create() {
    // The context must be current by now. Its version is checked before any GL object is made, so
    // this way out has nothing to free.
    if (std::string missing = MissingGlVersion(); !missing.empty()) return missing;
    // The device is owned before Init runs, so when Init stops half-way the destructor frees what
    // was already made.
    std::unique_ptr<GlRenderDevice> device(new GlRenderDevice());
    std::string error;
    if (!device->Init(error)) return error;
    return device;
}

// Builds a program from two shader bodies, each completed by ComposeShader for the dialect of the
// target. Returns 0 with error filled when a stage fails; otherwise the caller owns the program.
unsigned GlRenderDevice::Link(const char* vertex, const char* fragment, const char* name,
                              std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER,
                        ComposeShader(kShaderDialect, ShaderStage::Vertex, vertex), error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER,
                        ComposeShader(kShaderDialect, ShaderStage::Fragment, fragment), error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    // Slots take effect at link time, so they must be set before glLinkProgram. Names a shader
    // does not declare are ignored, which lets one list serve all the programs.
    glBindAttribLocation(id, kPosition, "inPosition");
    glBindAttribLocation(id, kNormal, "inNormal");
    glBindAttribLocation(id, kUv, "inUv");
    glBindAttribLocation(id, kColor, "inColor");
    glLinkProgram(id);
    // A shader still attached is only marked here and goes away together with its program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        error = std::string("the ") + name + " shader does not link: " + log;
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

// Programs are taken by position, so the order of kShaderPrograms matters: 0 is the lit scene, 1
// the interface, 2 the brightness pass and 3 the composite. After a false return the objects made
// so far stay in the members for the destructor.
bool GlRenderDevice::Init(std::string& error) {
    const ShaderProgramSource& lit = kShaderPrograms[0];
    const ShaderProgramSource& ui = kShaderPrograms[1];
    const ShaderProgramSource& brightness = kShaderPrograms[2];
    program = Link(lit.vertex, lit.fragment, lit.name, error);
    if (!program) return false;
    uiProgram = Link(ui.vertex, ui.fragment, ui.name, error);
    if (!uiProgram) return false;
    const ShaderProgramSource& composite = kShaderPrograms[3];
    compositeProgram = Link(composite.vertex, composite.fragment, composite.name, error);
    if (!compositeProgram) return false;
    // A sampler's unit is stored in its program, so it is set once here and Composite has to bind
    // its textures to the same units. glUniform1i acts on the current program, hence the switch
    // first.
    glUseProgram(compositeProgram);
    glUniform1i(glGetUniformLocation(compositeProgram, "uView"), 0);
    glUniform1i(glGetUniformLocation(compositeProgram, "uLayer"), 1);
    brightnessProgram = Link(brightness.vertex, brightness.fragment, brightness.name, error);
    if (!brightnessProgram) return false;
    brightnessFrame = glGetUniformLocation(brightnessProgram, "uFrame");
    brightnessCurve = glGetUniformLocation(brightnessProgram, "uCurve");
    glUseProgram(brightnessProgram);
    glUniform1i(brightnessFrame, 0);
    glUniform1i(brightnessCurve, 1);
    // Holds no arrays, but the core profile does not draw without a vertex array bound.
    glGenVertexArrays(1, &brightnessVao);
    glGenTextures(1, &curveTexture);
    glBindTexture(GL_TEXTURE_2D, curveTexture);
    // Nearest filtering keeps the steps of neighbouring values from blending: value 255 is looked
    // up at 255.5 / 256, the centre of the last texel.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const BrightnessTable identity = MakeBrightnessTable(1.0f);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // This allocates the table's storage for good; UpdateCurve only overwrites its 256 texels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 256, 1, 0, GL_RED, GL_UNSIGNED_BYTE, identity.data());
    uiScreenSize = glGetUniformLocation(uiProgram, "uScreenSize");
    uiMainTex = glGetUniformLocation(uiProgram, "uMainTex");
    glUseProgram(uiProgram);
    glUniform1i(uiMainTex, 0);
    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const GLsizei uiStride = sizeof(UiVertex);
    // Each pointer call stores the buffer bound at that moment in the vertex array, so uiVbo has
    // to be bound before them. Later uploads refill the same buffer and need no new pointers.
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(kUv);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, uiStride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    glGenVertexArrays(1, &compositeVao);  // no arrays: its triangle comes from vertex numbers
    auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
    // Filled by position, so this list must keep the order of the fields in u. A uniform the
    // driver dropped gives -1, which the glUniform calls ignore.
    u = {at("uModel"),
         at("uViewProjection"),
         at("uNormalMatrix"),
         at("uMainTex"),
         at("uTint"),
         at("uCutoff"),
         at("uLit"),
         at("uAmbient"),
         at("uLightCount"),
         at("uLightPosition"),
         at("uLightColor"),
         at("uLightInverseRangeSquared"),
         at("uCameraPosition"),
         at("uFog"),
         at("uFogColor"),
         at("uFogEnd"),
         at("uFogInverseSpan")};

    // Bind returns this single texel for a missing or empty texture, so the shader always has
    // something to sample and reads 1 in every channel.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // GL keeps an error until it is asked for, so one check here covers all the setup calls above.
    if (GLenum problem = glGetError(); problem != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(problem) + " while setting up the renderer";
        return false;
    }
    return true;
}

// The GL context must still be current. This also runs after an Init that failed part-way, so
// names that were never made are skipped.
GlRenderDevice::~GlRenderDevice() {
    for (auto& [mesh, gpu] : meshes) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
    }
    for (auto& [texture, gpu] : textures) glDeleteTextures(1, &gpu.id);
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    Release(screen);
    Release(scaledView);
    Release(captured);
    Release(shown);
    if (brightnessProgram) glDeleteProgram(brightnessProgram);
    if (brightnessVao) glDeleteVertexArrays(1, &brightnessVao);
    if (curveTexture) glDeleteTextures(1, &curveTexture);
    if (program) glDeleteProgram(program);
    if (uiProgram) glDeleteProgram(uiProgram);
    if (compositeProgram) glDeleteProgram(compositeProgram);
    if (uiVao) glDeleteVertexArrays(1, &uiVao);
    if (compositeVao) glDeleteVertexArrays(1, &compositeVao);
    if (uiVbo) glDeleteBuffers(1, &uiVbo);
}

// Makes the target on first use and afterwards reallocates its storage only when the size differs,
// under the same GL names. The old picture is lost then, and the target's framebuffer is left
// bound, so callers bind what they need afterwards. The smooth flag counts only when storage is
// made, so a target should be asked for with the same value each time.
void GlRenderDevice::Resize(Target& target, glm::ivec2 size, bool smooth) {
    if (size == target.size && target.framebuffer) return;
    if (!target.framebuffer) glGenFramebuffers(1, &target.framebuffer);
    if (!target.color) glGenTextures(1, &target.color);
    if (!target.depth) glGenRenderbuffers(1, &target.depth);
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // The bind above replaced what unit 0 held; without this note Draw or DrawUi could skip a bind
    // they need.
    boundTexture = target.color;
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              target.depth);
    target.size = size;
}

// Resetting the whole target makes a second call do nothing and lets Resize build it anew.
void GlRenderDevice::Release(Target& target) {
    if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
    if (target.color) glDeleteTextures(1, &target.color);
    if (target.depth) glDeleteRenderbuffers(1, &target.depth);
    target = {};
}

// Draws a target pixel for pixel into a framebuffer, with its lower left corner at the given
// point, as two triangles through the UI program. It refills the UI vertex buffer and the screen
// size uniform, both of which DrawUi sets again for itself.
void GlRenderDevice::Copy(const Target& from, unsigned into, glm::ivec2 at) {
    const glm::ivec2 size = from.size;
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(at.x, at.y, size.x, size.y);
    UseProgram(uiProgram);
    // The quad is measured in the source's pixels, so the size given to the shader is the source's
    // and not the window's.
    glUniform2f(uiScreenSize, static_cast<float>(size.x), static_cast<float>(size.y));
    SetBlend(false);
    SetDepthTest(false);
    SetDepthWrite(false);
    SetCulling(false);
    const glm::vec2 far(size);
    const UiVertex quad[6] = {{{0, 0}, {0, 0}, Color::white}, {{far.x, 0}, {1, 0}, Color::white},
                              {far, {1, 1}, Color::white},    {{0, 0}, {0, 0}, Color::white},
                              {far, {1, 1}, Color::white},    {{0, far.y}, {0, 1}, Color::white}};
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, from.color);
    boundTexture = from.color;
    // The UI vertex array and another texture are bound now, so the next Draw has to set its mesh
    // and material afresh.
    boundMesh = nullptr;
    boundMaterial = nullptr;
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

// State is set with plain GL calls and the members are then written to match. Going through the
// setters would trust what they remember, which fails if anything else used the context between
// frames.
void GlRenderDevice::BeginFrame(const FrameData& data) {
    frame = data;
    ++frameNumber;
    stats = {};
    // An empty size becomes 1x1, since a framebuffer cannot be completed with empty storage.
    Resize(screen, glm::max(data.size, glm::ivec2(1)), false);
    // A scale of 0.75 on 1280x720 gives 960x540. Scales above 1 count as 1, and a scale of 0 still
    // leaves one pixel.
    const glm::ivec2 viewSize = glm::max(
        glm::ivec2(glm::round(glm::vec2(screen.size) * std::clamp(data.renderScale, 0.0f, 1.0f))),
        glm::ivec2(1));
    // The sizes are compared, not the scale: 0.9999 on 1280x720 rounds back to 1280x720 and is
    // drawn directly.
    viewScaled = viewSize != screen.size;
    layered = false;
    if (viewScaled) Resize(scaledView, viewSize, true);
    const Target& view = viewScaled ? scaledView : screen;
    glBindFramebuffer(GL_FRAMEBUFFER, view.framebuffer);
    glViewport(0, 0, view.size.x, view.size.y);
    // Meshes wind their front faces clockwise as seen on screen (the world is left-handed).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    culling = true;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Must be on before the clear below, which leaves depth untouched while writing is off.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Colour is weighted by its alpha while alpha gathers coverage: 0.5 over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75. On a clear layer the colour therefore ends up premultiplied, as Composite
    // expects.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    blend = false;
    depthWrite = true;
    glClearColor(data.clearColor.r, data.clearColor.g, data.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    additive = false;
    depthTest = true;
    // The uniforms below hold for the whole frame and are stored in the lit program, so it must be
    // current while they are set.
    glUseProgram(program);
    currentProgram = program;
    ++stats.stateChanges;
    const glm::mat4 viewProjection = data.projection * data.view;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(data.cameraPosition));
    const RenderSettings& s = data.settings;
    glUniform3f(u.ambient, s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
    glUniform1i(u.fog, s.fog ? 1 : 0);
    glUniform3f(u.fogColor, s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform1f(u.fogEnd, s.fogEndDistance);
    // Start 10 and end 60 give 0.02; the lower bound keeps the division finite when the two
    // distances meet.
    glUniform1f(u.fogInverseSpan, 1.0f / std::max(s.fogEndDistance - s.fogStartDistance, 0.0001f));
    glUniform1i(u.mainTex, 0);
    // Unit 0 is the active one between passes, and boundTexture tracks that unit alone; code that
    // uses unit 1 has to switch back.
    glActiveTexture(GL_TEXTURE0);
    // Draw compares materials by address only, so forgetting them each frame is what lets a
    // changed tint or texture reach the GPU.
    boundMaterial = nullptr;
    boundMesh = nullptr;
    boundTexture = 0;
}

// Returns the GPU copy kept under the mesh's address, refilling its buffers when the mesh has a
// different version.
GlRenderDevice::GpuMesh& GlRenderDevice::Upload(const Mesh& mesh) {
    GpuMesh& gpu = meshes[&mesh];
    // Marked even when nothing is uploaded, because Purge goes by this number alone.
    gpu.lastUsed = frameNumber;
    if (gpu.version == mesh.Version() && gpu.vao) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
    }
    std::vector<float> data(mesh.vertices.size() * kFloatsPerVertex);
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        float* v = &data[i * kFloatsPerVertex];
        const glm::vec3 p = mesh.vertices[i];
        // Arrays shorter than the positions are filled in vertex by vertex: normal up, uv zero,
        // colour white.
        const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
        const glm::vec2 t = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white;
        const float values[kFloatsPerVertex] = {p.x, p.y, p.z, n.x, n.y, n.z,
                                                t.x, t.y, c.r, c.g, c.b, c.a};
        std::memcpy(v, values, sizeof values);
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so the array must be bound first; Draw
    // then needs to bind nothing else.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    auto attribute = [&](GLuint index, int size, int offset) {
        glEnableVertexAttribArray(index);
        // Offsets are counted in floats and turned into bytes here: the uv at offset 6 starts at
        // byte 24.
        glVertexAttribPointer(
            index, size, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(static_cast<uintptr_t>(offset) * sizeof(float)));
    };
    attribute(kPosition, 3, 0);
    attribute(kNormal, 3, 3);
    attribute(kUv, 2, 6);
    attribute(kColor, 4, 8);
    gpu.indexCount = mesh.IndexCount();
    gpu.version = mesh.Version();
    // The vertex array was bound without telling the cache, so Draw is made to bind and record it
    // itself.
    boundMesh = nullptr;
    return gpu;
}

// Returns the texture's GL name and binds it only when it has to upload, so callers still compare
// the name with boundTexture. Filter and wrap modes are applied during the upload too, so changing
// them takes effect only after MarkChanged.
unsigned GlRenderDevice::Bind(const Texture* texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return whiteTexture;
    GpuTexture& gpu = textures[texture];
    gpu.lastUsed = frameNumber;
    if (gpu.id && gpu.version == texture->Version()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    boundTexture = gpu.id;
    // Images are top row first; GL reads rows bottom first, so v = 0 is the bottom row.
    Image level(texture->Width(), texture->Height());
    const size_t row = static_cast<size_t>(texture->Width()) * 4;
    // Rows are copied in reverse: at height 4, GL's row 0 comes from image row 3.
    for (int y = 0; y < texture->Height(); ++y) {
        std::memcpy(level.Pixel(0, y), texture->image.Pixel(0, texture->Height() - 1 - y), row);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, level.rgba.data());
    const bool smooth = texture->filterMode == FilterMode::Bilinear;
    // The smaller copies are made here rather than by glGenerateMipmap, which on a software
    // GPU compiles blit programs of its own in the middle of the first frame that shows one.
    int last = 0;
    // An 8x2 picture yields 4x1, 2x1 and 1x1, so last ends at 3. Point filtering keeps level 0
    // alone.
    while (smooth && (level.width > 1 || level.height > 1)) {
        level = HalvedImage(level);
        glTexImage2D(GL_TEXTURE_2D, ++last, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, level.rgba.data());
    }
    // Levels left over from an earlier, larger picture are not part of this one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, last);
    // The mipmap filter needs the full chain down to the last level, so it is chosen only when the
    // loop above has made one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    const GLint wrap = texture->wrapMode == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    gpu.version = texture->Version();
    return gpu.id;
}

// Like the other setters, it counts only the switches that reach GL, so stateChanges measures real
// work and not calls.
void GlRenderDevice::SetBlend(bool on) {
    if (on == blend) return;
    on ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
    blend = on;
    ++stats.stateChanges;
}

void GlRenderDevice::SetAdditive(bool on) {
    if (on == additive) return;
    // Alpha gathers how much is covered (the UI layer of a scaled view is composited by it);
    // added light covers nothing.
    if (on) {
        // Colour becomes source times alpha plus what is there: 0.5 at alpha 0.4 over 0.2 gives
        // 0.4. The alpha already stored is kept.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    additive = on;
    ++stats.stateChanges;
}

// Only stored; EndFrame applies it. The area holds x, y, width and height in window pixels, with y
// counted from the bottom as glViewport does.
void GlRenderDevice::SetScreenArea(glm::ivec2 window, glm::ivec4 area) {
    windowSize = window;
    screenArea = area;
}

void GlRenderDevice::ClearDepth() {
    // With depth writes off the clear would do nothing, and a transparent item drawn before may
    // have left them off.
    SetDepthWrite(true);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void GlRenderDevice::SetDepthTest(bool on) {
    if (on == depthTest) return;
    on ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    depthTest = on;
    ++stats.stateChanges;
}

void GlRenderDevice::UseProgram(unsigned id) {
    if (id == currentProgram) return;
    glUseProgram(id);
    currentProgram = id;
    ++stats.stateChanges;
}

void GlRenderDevice::SetDepthWrite(bool on) {
    if (on == depthWrite) return;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    depthWrite = on;
    ++stats.stateChanges;
}

void GlRenderDevice::SetCulling(bool on) {
    if (on == culling) return;
    on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    culling = on;
    ++stats.stateChanges;
}

// Sets state by material, then the matrices and lights by item, then draws. Neighbouring items
// that share a material or a mesh skip those binds, so the order of the items decides how many
// switches a frame costs.
void GlRenderDevice::Draw(const DrawItem& item) {
    if (!item.mesh || !item.material || item.mesh->IndexCount() == 0) return;
    const Material& material = *item.material;
    const bool transparent = material.renderQueue == RenderQueue::Transparent;
    UseProgram(program);
    SetBlend(transparent);
    SetAdditive(transparent && material.additive);
    // Without the test these items cover what is already drawn whatever their distance.
    SetDepthTest(item.layer != DrawLayer::OverInterface);
    // Transparent items are still hidden by solid ones, but write no depth, so they do not cut
    // away other transparent items drawn later behind them.
    SetDepthWrite(!transparent);
    SetCulling(!material.doubleSided);

    if (boundMaterial != &material) {
        const unsigned texture = Bind(material.MainTexture().get());
        // When Bind has just uploaded, boundTexture already equals the name and the second bind is
        // skipped.
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
            ++stats.stateChanges;
        }
        const Color tint = material.Tint();
        glUniform4f(u.tint, tint.r, tint.g, tint.b, tint.a);
        // Alpha is never below 0, so -1 is a cutoff that no pixel can fall under.
        glUniform1f(u.cutoff,
                    material.renderQueue == RenderQueue::Cutout ? material.Cutoff() : -1.0f);
        glUniform1i(u.lit, material.lit ? 1 : 0);
        // Replaces the value from BeginFrame: fog needs both the material's consent and the
        // frame's.
        glUniform1i(u.fog, material.fogged && frame.settings.fog ? 1 : 0);
        boundMaterial = &material;
        ++stats.stateChanges;
    }

    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals upright on unevenly scaled surfaces: a scale of (2, 1,
    // 1) turns the direction (1, 1, 0) into (0.5, 1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    // These arrays bound the item's light count, which must not exceed kMaxLightsPerDraw.
    float positions[kMaxLightsPerDraw * 3] = {}, colors[kMaxLightsPerDraw * 3] = {},
                                        inverseRangesSquared[kMaxLightsPerDraw] = {};
    for (int i = 0; i < item.lightCount; ++i) {
        const PointLightData& light = item.lights[static_cast<size_t>(i)];
        positions[i * 3] = light.position.x;
        positions[i * 3 + 1] = light.position.y;
        positions[i * 3 + 2] = light.position.z;
        colors[i * 3] = light.color.r;
        colors[i * 3 + 1] = light.color.g;
        colors[i * 3 + 2] = light.color.b;
        // A range of 10 gives 0.01; the lower bound keeps a range of 0 from dividing by zero.
        inverseRangesSquared[i] = 1.0f / std::max(light.range * light.range, 1e-8f);
    }
    glUniform1i(u.lightCount, item.lightCount);
    if (item.lightCount > 0) {
        glUniform3fv(u.lightPosition, item.lightCount, positions);
        glUniform3fv(u.lightColor, item.lightCount, colors);
        glUniform1fv(u.lightInverseRangeSquared, item.lightCount, inverseRangesSquared);
    }

    // Must come before the comparison below, since an upload clears boundMesh and so forces the
    // bind.
    GpuMesh& gpu = Upload(*item.mesh);
    if (boundMesh != item.mesh) {
        glBindVertexArray(gpu.vao);
        boundMesh = item.mesh;
        ++stats.stateChanges;
    }
    // The null pointer means offset 0 in the index buffer held by the vertex array.
    glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
}

void GlRenderDevice::EndScene() {
    // Nothing to do for an unscaled view. A second call also ends here because the flag is cleared
    // below, which lets EndFrame call this every time.
    if (!viewScaled) return;
    viewScaled = false;
    // What follows goes onto a clear layer of the screen's size; EndFrame lays it over the view.
    layered = true;
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    glViewport(0, 0, screen.size.x, screen.size.y);
    // Alpha 0 marks each pixel as uncovered, so the view shows through wherever nothing is drawn
    // later.
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    ++stats.stateChanges;
}

void GlRenderDevice::Composite(unsigned into, glm::ivec2 at) {
    glBindFramebuffer(GL_FRAMEBUFFER, into);
    glViewport(at.x, at.y, screen.size.x, screen.size.y);
    UseProgram(compositeProgram);
    SetBlend(false);
    SetDepthTest(false);
    SetDepthWrite(false);
    SetCulling(false);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, screen.color);
    // Unit 0 is bound last so that it stays the active one, as boundTexture assumes.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scaledView.color);
    boundTexture = scaledView.color;
    glBindVertexArray(compositeVao);
    boundMesh = nullptr;
    boundMaterial = nullptr;
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Uploads all vertices once and draws each batch as a range of them, in the given order, so later
// batches cover earlier ones.
void GlRenderDevice::DrawUi(std::span<const UiVertex> vertices, std::span<const UiBatch> batches) {
    if (vertices.empty() || batches.empty()) return;
    UseProgram(uiProgram);
    glUniform2f(uiScreenSize, static_cast<float>(screen.size.x), static_cast<float>(screen.size.y));
    SetBlend(true);
    SetAdditive(false);
    SetDepthTest(false);
    SetDepthWrite(false);
    SetCulling(false);
    glBindVertexArray(uiVao);
    boundMesh = nullptr;
    ++stats.stateChanges;
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    // Handing over fresh storage instead of overwriting spares the driver a wait for draws that
    // still read the old vertices.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    bool scissor = false;
    // Real boxes have no negative width or height, so the first clipped batch always sets its own.
    glm::ivec4 box(-1);  // no box set yet
    for (const UiBatch& batch : batches) {
        if (batch.vertexCount <= 0) continue;
        // The test is switched only where clipped and unclipped batches meet. GL keeps its
        // rectangle while the test is off, so box stays valid across an unclipped stretch.
        if (batch.clip.has_value() != scissor) {
            scissor = batch.clip.has_value();
            if (scissor) {
                glEnable(GL_SCISSOR_TEST);
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            ++stats.stateChanges;
        }
        if (scissor) {
            // Rounded edges: a pixel is kept when its centre lies inside the clip rectangle,
            // as a quad of the same rectangle would cover it.
            const glm::ivec2 min(glm::round(batch.clip->Min())), max(glm::round(batch.clip->Max()));
            // A clip from 10.4 to 20.6 runs from 10 to 21, a width of 11. An inverted clip gets
            // size 0 and hides everything, where glScissor would reject a negative size.
            const glm::ivec4 wanted(min, glm::max(max - min, glm::ivec2(0)));
            if (wanted != box) {
                glScissor(wanted.x, wanted.y, wanted.z, wanted.w);
                box = wanted;
            }
        }
        const unsigned texture = Bind(batch.texture);
        if (texture != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, texture);
            boundTexture = texture;
            ++stats.stateChanges;
        }
        glDrawArrays(GL_TRIANGLES, batch.firstVertex, batch.vertexCount);
        ++stats.drawCalls;
    }
    // The clear and the copy to the window obey the scissor too.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    // The scene's draws that follow (overlay particles) set their material again.
    boundMaterial = nullptr;
}

// Tells whether the frame needs the brightness pass. The table is rebuilt only when gamma differs
// from the last one, and one that changes nothing lets EndFrame skip the pass.
bool GlRenderDevice::UpdateCurve() {
    if (frame.gamma != curveGamma) {
        const BrightnessTable table = MakeBrightnessTable(frame.gamma);
        curveGamma = frame.gamma;
        curveIsIdentity = IsIdentity(table);
        // Working on unit 1 leaves the texture that boundTexture tracks in place.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, curveTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RED, GL_UNSIGNED_BYTE, table.data());
        glActiveTexture(GL_TEXTURE0);
    }
    return !curveIsIdentity;
}

// Writes a finished frame through the curve into the shown target, made the same size. The source
// must be another target, since it is read while shown is written.
void GlRenderDevice::ApplyBrightness(const Target& from) {
    Resize(shown, from.size, false);
    glBindFramebuffer(GL_FRAMEBUFFER, shown.framebuffer);
    glViewport(0, 0, from.size.x, from.size.y);
    SetDepthTest(false);
    SetBlend(false);
    SetCulling(false);
    UseProgram(brightnessProgram);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, curveTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.color);
    boundTexture = from.color;
    boundMesh = nullptr;
    boundMaterial = nullptr;
    glBindVertexArray(brightnessVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

void GlRenderDevice::EndFrame() {
    EndScene();  // when nothing was drawn over the 3D view
    // Through the brightness curve, the frame as drawn (the layer over the scaled view laid
    // together first) goes into the shown target, which the window then shows.
    shownIsCurrent = false;
    if (UpdateCurve()) {
        const Target* drawn = &screen;
        if (layered) {
            Resize(captured, screen.size, false);
            Composite(captured.framebuffer, {0, 0});
            drawn = &captured;
        }
        ApplyBrightness(*drawn);
        shownIsCurrent = true;
    }
    lastStats = stats;  // showing the frame is not part of drawing it
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glm::ivec2 at{0, 0};
    // The offset applies only when the area is exactly as large as the screen. A 1280x720 screen
    // in a 1280x800 window with its area at y = 40 leaves 40 black rows above and below.
    if (windowSize != screen.size && screenArea.z == screen.size.x &&
        screenArea.w == screen.size.y) {
        // The screen is a band of a taller window: black above and below it.
        glViewport(0, 0, windowSize.x, windowSize.y);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        at = {screenArea.x, screenArea.y};
    }
    // Just one of these reaches the window: the brightened frame, the view joined with its layer,
    // or the screen target as it is.
    if (shownIsCurrent) {
        Copy(shown, 0, at);
    } else if (layered) {
        Composite(0, at);
    } else {
        Copy(screen, 0, at);
    }
    glBindVertexArray(0);
    // Leaves the screen target bound rather than the window, so GL calls after the frame do not
    // touch what is shown.
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    // With the limit of 120 frames in Purge, an unused copy can live for up to 420 frames before
    // it goes.
    if (frameNumber % 300 == 0) Purge();
}

// At frame 300 the cutoff is 180, so copies last used in frame 180 or later stay. The map's keys
// are not followed, so the mesh or texture behind one may already be gone.
void GlRenderDevice::Purge() {
    // GPU copies of meshes and textures nothing drew for a while are let go.
    const uint64_t cutoff = frameNumber > 120 ? frameNumber - 120 : 0;
    std::erase_if(meshes, [&](auto& entry) {
        if (entry.second.lastUsed >= cutoff) return false;
        glDeleteVertexArrays(1, &entry.second.vao);
        glDeleteBuffers(1, &entry.second.vbo);
        glDeleteBuffers(1, &entry.second.ibo);
        return true;
    });
    std::erase_if(textures, [&](auto& entry) {
        if (entry.second.lastUsed >= cutoff) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
}

// Reads the latest frame back as an opaque image, top row first, or gives an empty one before the
// first BeginFrame. Shown yields the brightened frame if EndFrame made one; otherwise the frame as
// drawn is read.
Image GlRenderDevice::Capture(FrameStage stage) {
    const glm::ivec2 size = screen.size;
    if (!screen.framebuffer || size.x <= 0 || size.y <= 0) return {};
    // A scaled view's frame is shown composited, not kept: it is made again to be read.
    const Target* frame = &screen;
    if (stage == FrameStage::Shown && shownIsCurrent) {
        frame = &shown;
    } else if (layered) {
        Resize(captured, size, false);
        Composite(captured.framebuffer, {0, 0});
        frame = &captured;
    }
    Image image(size.x, size.y);
    std::vector<uint8_t> rows(image.rgba.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, frame->framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    const size_t row = static_cast<size_t>(size.x) * 4;
    // GL hands over the bottom row first: at height 3, image row 0 comes from row 2 of the read.
    for (int y = 0; y < size.y; ++y) {
        std::memcpy(&image.rgba[static_cast<size_t>(y) * row],
                    &rows[static_cast<size_t>(size.y - 1 - y) * row], row);
    }
    // The target's alpha is left over from blending and says nothing about the picture's opacity.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    // This name sets the read and draw bindings together, undoing both the read above and any
    // target Composite bound.
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer);
    return image;
}

}  // namespace gk::gl
