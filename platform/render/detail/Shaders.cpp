/*
 * Holds the GLSL text of the built-in shaders as constant strings, mostly in vertex and fragment
 * pairs joined by the names of their outputs and inputs, so a rename must be made in both. The fog
 * code is a macro of string literals because adjacent literals merge, which puts the same text
 * into the lit, decal and particle fragment shaders. Linear fog from 50 to 150 gives visibility
 * 0.5 at distance 100, and its 1e-4 floor avoids dividing by zero when start equals end. Shaders.h
 * must stay included: its extern declarations give these const pointers external linkage.
 */
#include "platform/render/detail/Shaders.h"

namespace platform::detail::shaders
{
// Distance fog, shared by everything drawn in the 3D view.
#define AEGIS_FOG_GLSL                                                                                       \
    "uniform int u_fogMode;\n" /* 0 off, 1 linear, 2 exp, 3 exp2 */                                          \
    "uniform vec3 u_fogColor;\n"                                                                             \
    "uniform vec3 u_fogParams;\n" /* density, start, end */                                                  \
    "uniform vec3 u_cameraPos;\n"                                                                            \
    "float FogVisibility(vec3 world) {\n"                                                                    \
    "    if (u_fogMode == 0) return 1.0;\n"                                                                  \
    "    float d = distance(world, u_cameraPos);\n"                                                          \
    "    if (u_fogMode == 1) return clamp((u_fogParams.z - d) / max(u_fogParams.z - u_fogParams.y, 1e-4), "  \
    "0.0, 1.0);\n"                                                                                           \
    "    float x = u_fogParams.x * d;\n"                                                                     \
    "    return u_fogMode == 2 ? exp(-x) : exp(-x * x);\n"                                                   \
    "}\n"

// The model matrix arrives per instance in attributes 4 to 7, one column each. Normals use its
// inverse transpose, so they stay perpendicular to the surface under uneven scale. The scale is
// read from the column lengths, which drops any mirroring sign. A mesh spanning -0.5 to 0.5,
// scaled to 30 high, gets v_local.y from -15 to 15, the range Window in the fragment shader relies
// on.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_viewProj;
uniform vec2 u_uvScale;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
out vec2 v_uv;
out vec3 v_local;       // object space in metres: the position times the object's scale
out vec3 v_size;        // the object's scale
out vec3 v_localNormal;
flat out vec3 v_origin; // the object's position, to tell objects apart (not interpolated: it must
                        // hash the same on every pixel)
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = transpose(inverse(mat3(model))) * a_normal;
    v_color = a_color;
    v_uv = a_uv * u_uvScale;
    v_size = vec3(length(model[0].xyz), length(model[1].xyz), length(model[2].xyz));
    v_local = a_position * v_size;
    v_localNormal = a_normal;
    v_origin = model[3].xyz;
    gl_Position = u_viewProj * world;
}
)";

// Window fits whole bays to a wall: width 10 with window width 3 gives 3 bays of 3.33, and the
// wall's middle falls at g.x = 1.5, inside the second. Faces along x store 2 or -2 in cell.z and
// those along z 1 or -1, so each side gets its own lamps; about 14% of cells are lit. Glass
// darkens the albedo before lighting, but sky and lamps are added after it, so they show in shadow
// too. Shadow averages four taps: two lit at strength 0.8 give 0.6. u_fogColor and u_cameraPos
// also shape the glass, so they matter even with u_fog at 0.
const char* const kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
in vec2 v_uv;
in vec3 v_local;
in vec3 v_size;
in vec3 v_localNormal;
flat in vec3 v_origin;
out vec4 fragColor;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform int u_lit;
uniform int u_fog;
uniform vec2 u_windowSize;
uniform int u_vertexColors;
uniform sampler2D u_texture;
uniform vec3 u_lightDir;      // towards the light
uniform vec3 u_lightColor;    // colour x intensity, zero without a light
uniform vec3 u_ambient;
uniform int u_shadows;
uniform sampler2DShadow u_shadowMap;
uniform mat4 u_lightViewProj; // world to shadow-map texture space
uniform float u_shadowStrength;
uniform float u_normalBias;
uniform vec2 u_shadowTexel;
)" AEGIS_FOG_GLSL R"(
float Shadow(vec3 world, vec3 n) {
    vec4 p = u_lightViewProj * vec4(world + n * u_normalBias, 1.0);
    vec3 c = p.xyz / p.w;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float s = 0.0;
    s += texture(u_shadowMap, vec3(c.xy + vec2(-0.75, -0.75) * u_shadowTexel, c.z));
    s += texture(u_shadowMap, vec3(c.xy + vec2( 0.75, -0.75) * u_shadowTexel, c.z));
    s += texture(u_shadowMap, vec3(c.xy + vec2(-0.75,  0.75) * u_shadowTexel, c.z));
    s += texture(u_shadowMap, vec3(c.xy + vec2( 0.75,  0.75) * u_shadowTexel, c.z));
    return mix(1.0, s * 0.25, u_shadowStrength);
}
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
// Share of this point that is window glass (0 on the wall between), fitted to the face's size;
// `cell` is the window's floor and bay, for per-window variety.
float Window(out vec3 cell) {
    cell = vec3(0.0);
    vec3 an = abs(v_localNormal);
    if (u_windowSize.x <= 0.0 || an.y > 0.5) return 0.0;
    bool alongZ = an.x > an.z;
    float width = alongZ ? v_size.z : v_size.x;
    // Posts, rails and low walls are too small to have windows.
    if (width < u_windowSize.x || v_size.y < 2.0 * u_windowSize.y) return 0.0;
    vec2 p = vec2((alongZ ? v_local.z : v_local.x) + 0.5 * width, v_local.y + 0.5 * v_size.y);
    vec2 count = max(floor(vec2(width, v_size.y) / u_windowSize), vec2(1.0));
    vec2 g = p / (vec2(width, v_size.y) / count);
    vec2 f = fract(g);
    cell = vec3(floor(g), alongZ ? sign(v_localNormal.x) * 2.0 : sign(v_localNormal.z));
    vec2 aa = max(fwidth(g), vec2(1e-4));
    vec2 lo = smoothstep(vec2(0.2, 0.28) - aa, vec2(0.2, 0.28) + aa, f);
    vec2 hi = 1.0 - smoothstep(vec2(0.8, 0.86) - aa, vec2(0.8, 0.86) + aa, f);
    float inside = lo.x * hi.x * lo.y * hi.y;
    // Windows smaller than a few pixels blend to their average instead of shimmering.
    inside = mix(0.36, inside, clamp(1.0 - (max(aa.x, aa.y) - 0.15) / 0.3, 0.0, 1.0));
    // The ground floor and the roof line stay solid.
    if (g.y < 1.0 || g.y > count.y - 0.15) inside = 0.0;
    return inside;
}
void main() {
    vec4 albedo = u_color * texture(u_texture, v_uv);
    if (u_vertexColors != 0) albedo *= v_color;
    vec3 cell;
    float glass = Window(cell);
    float lamp = step(0.86, Hash(cell + v_origin * 0.37));
    albedo.rgb = mix(albedo.rgb, vec3(0.1, 0.13, 0.17), glass);
    vec3 rgb = albedo.rgb;
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    if (u_lit != 0) {
        float ndl = max(dot(n, u_lightDir), 0.0);
        float shadow = (u_shadows != 0 && ndl > 0.0) ? Shadow(v_world, n) : 1.0;
        rgb = albedo.rgb * (u_ambient + u_lightColor * (ndl * shadow));
    }
    if (glass > 0.0) {
        // Glass shows the sky more the flatter it is seen, and a few rooms have their lights on.
        vec3 view = normalize(u_cameraPos - v_world);
        float fresnel = pow(1.0 - max(dot(n, view), 0.0), 3.0);
        vec3 sky = mix(u_fogColor, vec3(0.4, 0.55, 0.78), 0.7);
        rgb += glass * (sky * (0.12 + 0.3 * fresnel) + lamp * vec3(0.5, 0.38, 0.2));
    }
    rgb += u_emission;
    if (u_fog != 0) rgb = mix(u_fogColor, rgb, FogVisibility(v_world));
    fragColor = vec4(rgb, albedo.a);
}
)";

// The position and matrix attributes keep the locations they have in kLitVertex, so the same
// vertex and instance layout serves both shaders. Locations 1 to 3 are simply not read.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_viewProj;
void main() {
    gl_Position = u_viewProj * (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
}
)";

// The depth comes from rasterisation, so the colour is just a constant.
const char* const kDepthFragment = R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// The box takes its matrix from a uniform, not from instance attributes, so each decal needs its
// own u_model. The box has to cover on screen the volume that u_worldToDecal maps to -0.5 to 0.5,
// because the fragment shader only runs where it is drawn.
const char* const kDecalVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_viewProj;
uniform mat4 u_model;
void main() { gl_Position = u_viewProj * (u_model * vec4(a_position, 1.0)); }
)";

// Rebuilds the world point behind each pixel from the scene depth, so that depth must be drawn
// first; a depth of 1 means nothing is there. The decal projects along its local y: x and z become
// the texture coordinates, so local (-0.5, 0.5) reads (0, 1). The surface normal comes from screen
// derivatives, whose sign can flip, hence the abs. The decal fades on slopes: a dot product of
// 0.45 or less hides it, 0.6 gives half and 0.75 or more shows it fully.
const char* const kDecalFragment = R"(
out vec4 fragColor;
uniform sampler2D u_depth;
uniform sampler2D u_texture;
uniform mat4 u_invViewProj;
uniform mat4 u_worldToDecal;
uniform vec2 u_targetSize;
uniform vec3 u_decalUp;
uniform vec4 u_color;
)" AEGIS_FOG_GLSL R"(
void main() {
    vec2 screen = gl_FragCoord.xy / u_targetSize;
    float depth = texture(u_depth, screen).r;
    if (depth >= 1.0) discard;
    vec4 w = u_invViewProj * vec4(screen * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec3 world = w.xyz / w.w;
    vec3 local = (u_worldToDecal * vec4(world, 1.0)).xyz;
    if (any(greaterThan(abs(local), vec3(0.5)))) discard;
    vec3 n = normalize(cross(dFdx(world), dFdy(world)));
    float facing = smoothstep(0.45, 0.75, abs(dot(n, u_decalUp)));
    vec4 c = u_color * texture(u_texture, vec2(local.x + 0.5, local.z + 0.5));
    c.a *= facing;
    c.rgb = mix(u_fogColor, c.rgb, FogVisibility(world));
    fragColor = c;
}
)";

// Particle corners arrive already in world space, so there is no model matrix and a_position
// serves directly as the point for fog.
const char* const kParticleVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
out vec2 v_uv;
out vec4 v_color;
out vec3 v_world;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_world = a_position;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// u_additive has to agree with the blend state of the draw. At visibility 0.25 an additive
// particle keeps a quarter of its light, while a blended one becomes three quarters fog colour;
// mixing fog colour into an additive one would brighten the image instead. Alpha is left alone in
// both cases.
const char* const kParticleFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec3 v_world;
out vec4 fragColor;
uniform sampler2D u_texture;
uniform int u_additive;
)" AEGIS_FOG_GLSL R"(
void main() {
    vec4 c = v_color * texture(u_texture, v_uv);
    float visibility = FogVisibility(v_world);
    // Added light fades out in fog; blended particles take the fog colour like surfaces.
    if (u_additive != 0) c.rgb *= visibility;
    else c.rgb = mix(u_fogColor, c.rgb, visibility);
    fragColor = c;
}
)";

// Line ends are given in world space, each with its own colour, which is interpolated along the
// line.
const char* const kLineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_viewProj;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_viewProj * vec4(a_position, 1.0);
}
)";

// No fog or texture is applied, so a line keeps its colour at any distance.
const char* const kLineFragment = R"(
in vec4 v_color;
out vec4 fragColor;
void main() { fragColor = v_color; }
)";

// Needs no vertex buffer, just a draw of three vertices. Ids 0, 1 and 2 give uv (0,0), (2,0) and
// (0,2), so the corners land at (-1,-1), (3,-1) and (-1,3). This one triangle covers the whole
// screen, with uv running from 0 to 1 over the visible part.
const char* const kFullScreenVertex = R"(
out vec2 uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The input must keep the name uv to match the output of kFullScreenVertex. A pass adds its own
// main after this text and must not declare these names again.
const char* const kPassHeader = R"(
in vec2 uv;
out vec4 fragColor;
uniform sampler2D _MainTex;
uniform vec2 _MainTexSize;
uniform float _Time;
)";

// Positions are pixels counted from the bottom left: on a 1280 by 720 screen, (640, 360) lands at
// the centre. Depth travels as a separate value instead of in gl_Position, so the fragment shader
// can decide whether to test it.
const char* const kCanvasVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_depth;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out float v_depth;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_depth = a_depth;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A negative v_depth marks UI that skips the depth test. The 1e-6 margin keeps UI lying exactly on
// a surface visible. Dividing by u_target gives a 0 to 1 coordinate, so the depth texture may
// differ in size from the target.
const char* const kCanvasFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in float v_depth;
out vec4 fragColor;
uniform sampler2D u_texture;
uniform sampler2D u_sceneDepth;
uniform vec2 u_target;
void main() {
    // World-space UI hides behind what the 3D image has in front of it.
    if (v_depth >= 0.0 && v_depth > texture(u_sceneDepth, gl_FragCoord.xy / u_target).r + 1e-6) discard;
    fragColor = v_color * texture(u_texture, v_uv);
}
)";

#undef AEGIS_FOG_GLSL
} // namespace platform::detail::shaders
