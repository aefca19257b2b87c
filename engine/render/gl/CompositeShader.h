#pragma once
// The composite shader: a frame whose 3D view was drawn at a scale of the screen, made in one pass
// over the screen. The view is stretched (bilinear); over it goes the UI layer, drawn at the
// screen's size onto a clear layer with premultiplied colour, so that the layer over the view is
// what drawing the UI straight over the stretched view would have given. A triangle larger than
// the screen, from the vertex number alone, covers it.

namespace gk::gl {

inline constexpr const char* kCompositeVertexShader = R"(
out vec2 vUv;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kCompositeFragmentShader = R"(
in vec2 vUv;

uniform sampler2D uView;
uniform sampler2D uLayer;

out vec4 fragColor;

void main() {
    vec4 layer = texture(uLayer, vUv);
    vec3 view = texture(uView, vUv).rgb;
    fragColor = vec4(layer.rgb + view * (1.0 - layer.a), 1.0);
}
)";

}  // namespace gk::gl
