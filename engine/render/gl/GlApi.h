#pragma once
// The OpenGL of the target: desktop OpenGL 3.3 core through libepoxy, or OpenGL ES 3.0 (WebGL 2
// in a browser) through its own header; the renderer uses only what the two share.

#include <string>

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include "engine/render/ShaderSource.h"

namespace gk::gl {

#ifdef __EMSCRIPTEN__
inline constexpr ShaderDialect kShaderDialect = ShaderDialect::GlslEs300;

// A WebGL 2 context is OpenGL ES 3.0 by its nature.
inline std::string MissingGlVersion() {
    return {};
}
#else
inline constexpr ShaderDialect kShaderDialect = ShaderDialect::Glsl330Core;

// What is wrong with the current context's version; empty when it is OpenGL 3.3 core or later.
inline std::string MissingGlVersion() {
    const int version = epoxy_gl_version();
    if (version >= 33 && epoxy_is_desktop_gl() != 0) return {};
    return "OpenGL 3.3 is needed, this context has " + std::to_string(version / 10) + "." +
           std::to_string(version % 10);
}
#endif

}  // namespace gk::gl
