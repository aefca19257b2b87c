#pragma once
// The UI shader: screen-pixel triangles, a texture times the vertex colour, no light, no fog.

namespace gk::gl {

inline constexpr const char* kUiVertexShader = R"(
in vec2 inPosition;
in vec2 inUv;
in vec4 inColor;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;

void main() {
    vUv = inUv;
    vColor = inColor;
    gl_Position = vec4(inPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uMainTex;

out vec4 fragColor;

void main() {
    fragColor = texture(uMainTex, vUv) * vColor;
}
)";

}  // namespace gk::gl
