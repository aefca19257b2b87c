#pragma once
// The brightness pass: the drawn frame laid once over the screen through the player's curve, a
// table of 256 steps per channel (BrightnessCurve). One triangle covers the screen; its corners
// come from the vertex number, so it needs no vertex data.

namespace gk::gl {

inline constexpr const char* kBrightnessVertexShader = R"(
out vec2 vUv;

void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kBrightnessFragmentShader = R"(
in vec2 vUv;

uniform sampler2D uFrame;
uniform sampler2D uCurve;

out vec4 fragColor;

// The table's entry for a stored 8-bit value: texel k holds the step of value k.
float Step(float value) {
    return texture(uCurve, vec2((value * 255.0 + 0.5) / 256.0, 0.5)).r;
}

void main() {
    vec3 drawn = texture(uFrame, vUv).rgb;
    fragColor = vec4(Step(drawn.r), Step(drawn.g), Step(drawn.b), 1.0);
}
)";

}  // namespace gk::gl
