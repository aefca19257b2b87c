#pragma once
// The composite shader: a frame whose 3D view was drawn at a scale of the screen, made in one pass
// over the screen. The view is stretched (bilinear); over it goes the UI layer, drawn at the
// screen's size onto a clear layer with premultiplied colour, so that the layer over the view is
// what drawing the UI straight over the stretched view would have given. Drawn over the screen's
// triangle (ScreenTriangleShader.h).

namespace gk::gl {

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
