#pragma once
// The brightness pass: the drawn frame laid once over the screen through the player's curve, a
// table of 256 steps per channel (BrightnessCurve), over the screen's triangle
// (ScreenTriangleShader.h).

namespace gk::gl {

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
