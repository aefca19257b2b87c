#pragma once
// The vertex shader of the passes over the whole screen (brightness, composite): one triangle
// larger than the screen covers it, its corners made from the vertex number alone, so it needs no
// vertex data. vUv runs from 0 to 1 across the screen.

namespace gk::gl {

inline constexpr const char* kScreenTriangleVertexShader = R"(
out vec2 vUv;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

}  // namespace gk::gl
