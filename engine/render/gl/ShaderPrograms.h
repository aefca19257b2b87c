#pragma once
// Every shader program the GL backend links, by name: a new one is listed here, so that the
// backend links it and the dialect check compiles it for both targets.

#include <array>

#include "engine/render/gl/BrightnessShader.h"
#include "engine/render/gl/CompositeShader.h"
#include "engine/render/gl/LitShader.h"
#include "engine/render/gl/ScreenTriangleShader.h"
#include "engine/render/gl/UiShader.h"

namespace gk::gl {

struct ShaderProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
};

inline constexpr std::array<ShaderProgramSource, 4> kShaderPrograms{{
    {"lit", kLitVertexShader, kLitFragmentShader},
    {"UI", kUiVertexShader, kUiFragmentShader},
    {"brightness", kScreenTriangleVertexShader, kBrightnessFragmentShader},
    {"composite", kScreenTriangleVertexShader, kCompositeFragmentShader},
}};

}  // namespace gk::gl
