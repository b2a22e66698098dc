/*
 * GLSL 3.30 sources, kept as raw strings and compiled at run time, for instanced meshes, their
 * shadow depth, the sky and camera-facing sprites. The shadow pair lays down depth from the sun,
 * and the mesh pair projects the same world positions through uLightViewProjection to compare
 * against it, so both must receive the same matrix. The sky turns screen points back into view
 * rays and colours them by direction and style. Meshes and sprites take the same fog and camera
 * uniforms. An output of a vertex stage must keep the name and type of the matching fragment
 * input, or the program fails to link.
 */
#include "frontend/draw/Shaders.h"

namespace frontend::shaders {

// The model matrix arrives as four column attributes and the normal matrix as three, so the
// locations here must agree with the Slot enum. Paint alpha chooses how far the vertex paint
// overrides the instance colour: paint (0.5, 0.5, 0.5) on a red instance gives (0.5, 0, 0) at
// alpha 0 and plain grey at alpha 1. Final opacity comes from the instance alone. The normal is
// left unnormalized because interpolation would spoil its length anyway; the fragment stage
// normalizes it.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aPaint;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
void main() {
  vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(iNormal0, iNormal1, iNormal2) * aNormal;
  vUv = aUv;
  vColor = vec4(mix(iColor.rgb * aPaint.rgb, aPaint.rgb, aPaint.a), iColor.a);
  vLight = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

// Back faces flip their normal first, since both the world-space texture weights and the lighting
// depend on it. Those weights sum to 1, so a normal of (0, 1, 0) samples only the xz plane. Points
// outside the shadow map count as lit; inside, nine comparisons are averaged, with a depth bias
// growing from 0.0015 facing the sun to 0.0045 edge-on to limit self-shadowing. Fog goes on after
// glow, so glowing surfaces fade too. Its ramp is eased: from 250 to 1100, distance 462.5 gives
// 0.25, which becomes 0.156. The divisor is at least 1, so equal fog distances cannot divide by
// zero.
const char* const kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform int uWorldUv;
uniform float uUvMetres;
uniform float uGlow;
uniform float uShadowTexel;
uniform int uShadows;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPosition;
out vec4 fragColor;

float sunlight(vec3 n) {
  if (uShadows == 0) return 1.0;
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float bias = 0.0015 + 0.003 * (1.0 - abs(dot(n, uSunDirection)));
  float lit = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - bias));
  return lit / 9.0;
}

void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 texel;
  if (uWorldUv == 1) {
    vec3 w = abs(n);
    w /= (w.x + w.y + w.z);
    vec3 p = vWorld / uUvMetres;
    texel = texture(uTexture, p.zy) * w.x + texture(uTexture, p.xz) * w.y +
            texture(uTexture, p.xy) * w.z;
  } else {
    texel = texture(uTexture, vUv);
  }
  vec3 albedo = vColor.rgb * texel.rgb;
  float diffuse = max(dot(n, uSunDirection), 0.0);
  float shade = diffuse > 0.0 ? sunlight(n) : 1.0;
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 toEye = normalize(uCameraPosition - vWorld);
  vec3 halfway = normalize(uSunDirection + toEye);
  float specular = pow(max(dot(n, halfway), 0.0), 40.0) * 0.35 * shade * step(0.0, diffuse);
  vec3 lit = albedo * (ambient + uSunColor * diffuse * shade) + uSunColor * specular;
  lit = mix(lit, albedo * 1.2, uGlow);
  float distance = length(vWorld - uCameraPosition);
  float fog = clamp((distance - uFogStart) / max(uFogEnd - uFogStart, 1.0), 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog * fog * (3.0 - 2.0 * fog)), vColor.a * texel.a);
}
)";

// Reads the model columns from the same locations as the mesh shader, so one instance layout can
// feed both passes. The transform must stay equivalent to the vLight calculation there; if only
// one of them moves vertices, shadows separate from their objects.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(iModel0, iModel1, iModel2, iModel3) *
                vec4(aPosition, 1.0);
}
)";

// Empty on purpose: depth is written without any fragment output, and the shadow framebuffer has
// no colour buffer to receive one.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Needs no vertex buffer: vertex numbers 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1,
// 3), a triangle whose inside covers the whole -1 to 1 screen square. Number 1, for example, gives
// (2, 0), doubled and less 1. Depth 0.9999 lies just in front of the far plane, so the triangle is
// not clipped away. The fragment stage unprojects vScreen at the near and far depths to find the
// ray.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vScreen;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vScreen = corner;
  gl_Position = vec4(corner, 0.9999, 1.0);
}
)";

// Styles: 0 day, 1 dusk, 2 space.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vScreen;
uniform mat4 uInverseViewProjection;
uniform int uStyle;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uBelow;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uTime;
out vec4 fragColor;

float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  float a = hash(vec3(i, 1.0)), b = hash(vec3(i + vec2(1, 0), 1.0));
  float c = hash(vec3(i + vec2(0, 1), 1.0)), d = hash(vec3(i + vec2(1, 1), 1.0));
  return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}
float clouds(vec2 p) {
  return noise(p) * 0.5 + noise(p * 2.1) * 0.25 + noise(p * 4.3) * 0.125 + noise(p * 8.7) * 0.06;
}

// A planet of angular radius `radius` (radians) toward `centre`, lit from beside the viewer,
// banded by latitude.
vec3 planet(vec3 dir, vec3 centre, float radius, vec3 dark, vec3 light, vec3 color) {
  float cosAngle = clamp(dot(dir, centre), -1.0, 1.0);
  float rel = acos(cosAngle) / radius;
  vec3 side = dir - centre * cosAngle;
  float sideLength = length(side);
  vec3 tangent = sideLength > 1e-5 ? side / sideLength : vec3(1.0, 0.0, 0.0);
  if (rel >= 1.0) return color;
  vec3 normal = tangent * rel - centre * sqrt(1.0 - rel * rel);
  vec3 toLight = normalize(-centre + vec3(0.7, 0.45, 0.1));
  float lit = clamp(dot(normal, toLight), 0.0, 1.0) * 0.95 + 0.05;
  float bands = 0.5 + 0.5 * sin(normal.y * 22.0 + noise(normal.xz * 6.0) * 2.5);
  vec3 surface = mix(dark, light, bands) * lit;
  return mix(color, surface, smoothstep(1.0, 0.97, rel));
}

void main() {
  vec4 far = uInverseViewProjection * vec4(vScreen, 1.0, 1.0);
  vec4 near = uInverseViewProjection * vec4(vScreen, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float up = dir.y;
  vec3 color;
  if (up >= 0.0) {
    color = mix(uHorizon, uZenith, pow(up, uStyle == 1 ? 0.6 : 0.45));
  } else {
    color = mix(uHorizon, uBelow, pow(-up, 0.35));
  }
  float sunDot = max(dot(dir, uSunDirection), 0.0);
  if (uStyle == 2) {
    // Stars on a fine grid of directions, a faint band of the galaxy, a banded planet and a moon.
    vec3 cell = floor(dir * 240.0);
    float star = hash(cell);
    float twinkle = 0.7 + 0.3 * sin(uTime * 3.0 + star * 40.0);
    color += vec3(step(0.985, star) * (star - 0.985) * 60.0 * twinkle);
    float band = exp(-abs(dot(dir, normalize(vec3(0.3, 0.8, 0.5)))) * 6.0);
    color += vec3(0.18, 0.1, 0.3) * band * clouds(dir.xz * 6.0 + dir.y);
    color = planet(dir, normalize(vec3(-0.55, 0.3, 0.75)), 0.22, vec3(0.78, 0.45, 0.3),
                   vec3(0.98, 0.82, 0.55), color);
    color = planet(dir, normalize(vec3(0.7, 0.22, -0.6)), 0.05, vec3(0.45, 0.47, 0.55),
                   vec3(0.75, 0.77, 0.82), color);
  } else {
    // Cloud sheets: a sea of cloud below the tracks and thin cloud above.
    // One cloud field for whichever sheet the ray meets: the software rasterizer compiles
    // every call of it, and a pixel sees only one sheet.
    bool below = up < -0.02;
    if (below || up > 0.03) {
      vec2 p = below ? dir.xz / (-up) * 1.2 + vec2(uTime * 0.01, 0.0)
                     : dir.xz / up * 0.6 + vec2(uTime * 0.004, 0.0);
      float field = clouds(p);
      if (below) {
        float c = smoothstep(0.35, 0.75, field);
        vec3 cloudColor = uStyle == 1 ? vec3(0.95, 0.62, 0.5) : vec3(0.96, 0.97, 1.0);
        color = mix(color, cloudColor * (0.75 + 0.25 * sunDot), c * smoothstep(0.0, 0.12, -up));
      } else {
        float c = smoothstep(0.5, 0.85, field) * smoothstep(0.03, 0.3, up);
        vec3 cloudColor = uStyle == 1 ? vec3(1.0, 0.7, 0.55) : vec3(1.0);
        color = mix(color, cloudColor, c * 0.7);
      }
    }
    color += uSunColor * pow(sunDot, 8.0) * (uStyle == 1 ? 0.45 : 0.18);
  }
  float disc = smoothstep(uStyle == 1 ? 0.9990 : 0.9995, uStyle == 1 ? 0.9994 : 0.9998, sunDot);
  color = mix(color, vec3(1.0, 0.97, 0.9) * (uStyle == 1 ? vec3(1.0, 0.75, 0.5) : vec3(1.0)), disc);
  fragColor = vec4(color, 1.0);
}
)";

// Corners are expected at -1 and 1, which the UV line maps to 0 and 1; the x and y of iSizeSpin
// are therefore half sizes, and 0.5 gives a quad one unit wide. Its z is the spin in radians. UVs
// come from the unturned corner, so the picture turns along with the quad. The camera right and up
// vectors must be unit length or sprites change size.
const char* const kBillboardVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 iCenter;
layout(location = 2) in vec3 iSizeSpin;
layout(location = 3) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  float c = cos(iSizeSpin.z), s = sin(iSizeSpin.z);
  vec2 turned = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y);
  vec3 world = iCenter + (uCameraRight * turned.x * iSizeSpin.x + uCameraUp * turned.y * iSizeSpin.y);
  vUv = aCorner * 0.5 + 0.5;
  vColor = iColor;
  vWorld = world;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Nearly transparent texels are discarded, so they leave neither colour nor depth behind. Fog here
// is linear rather than eased as on meshes, and it also lowers alpha: halfway through the range
// the colour is half fog and the opacity is halved, and at uFogEnd the sprite is gone. This relies
// on blending being on when sprites are drawn.
const char* const kBillboardFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
  vec4 texel = texture(uTexture, vUv) * vColor;
  if (texel.a < 0.01) discard;
  float fog = clamp((length(vWorld - uCameraPosition) - uFogStart) / max(uFogEnd - uFogStart, 1.0), 0.0, 1.0);
  fragColor = vec4(mix(texel.rgb, uFogColor, fog), texel.a * (1.0 - fog));
}
)";

}  // namespace frontend::shaders
