#pragma once
// The lit shader: a texture times a tint times the vertex colour, lit by ambient light and up to
// eight point lights, then linear fog by the distance from the camera. Cutout materials discard
// what lies under their cutoff. Every pixel pays for every light of its draw, so a light costs
// no square root and no division: its range comes as 1 / range^2, the fog's span as 1 / span.

namespace gk::gl {

inline constexpr const char* kLitVertexShader = R"(
in vec3 inPosition;
in vec3 inNormal;
in vec2 inUv;
in vec4 inColor;

uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;

void main() {
    vec4 world = uModel * vec4(inPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * inNormal;
    vUv = inUv;
    vColor = inColor;
    gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kLitFragmentShader = R"(
const int kMaxLights = 8;

in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uMainTex;
uniform vec4 uTint;
uniform float uCutoff;
uniform int uLit;
uniform vec3 uAmbient;
uniform int uLightCount;
uniform vec3 uLightPosition[kMaxLights];
uniform vec3 uLightColor[kMaxLights];
uniform float uLightInverseRangeSquared[kMaxLights];
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogEnd;
uniform float uFogInverseSpan;

out vec4 fragColor;

void main() {
    vec4 base = texture(uMainTex, vUv) * uTint * vColor;
    if (base.a < uCutoff) discard;
    vec3 rgb = base.rgb;
    if (uLit != 0) {
        vec3 n = normalize(vNormal);
        vec3 light = uAmbient;
        for (int i = 0; i < kMaxLights; ++i) {
            if (i >= uLightCount) break;
            vec3 toLight = uLightPosition[i] - vWorldPosition;
            float squared = dot(toLight, toLight);
            float fade = clamp(1.0 - squared * uLightInverseRangeSquared[i], 0.0, 1.0);
            float facing = max(dot(n, toLight), 0.0) * inversesqrt(max(squared, 1e-8));
            light += uLightColor[i] * (facing * fade * fade);
        }
        rgb *= light;
    }
    if (uFog != 0) {
        float distance = length(vWorldPosition - uCameraPosition);
        float clear = clamp((uFogEnd - distance) * uFogInverseSpan, 0.0, 1.0);
        rgb = mix(uFogColor, rgb, clear);
    }
    fragColor = vec4(rgb, base.a);
}
)";

}  // namespace gk::gl
