// A software copy of the GL lighting state, so the software renderer can compute the same
// lit colour for a normal as fixed-function GL does. Filled on the drawing thread by
// slGlLight before renderer tasks start; the tasks only read it.
#include "sl_color.h"
#include "support/color_map_internal.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Computes lit colours from one shared copy of the lights, material, ambient light and modelview
// matrix. slGlLight fills the copy and has to run again after any of that state changes. slGlColor
// takes its base colour from the current map and slBassCompGlColor from the caller; both then go
// through litColour. slShadingDigest reduces the copy and the map's colours to one number, so
// equal state gives an equal digest.
constexpr int kLights = 8;

struct LightCopy {
    bool enabled;
    float ambient[4], diffuse[4], specular[4], position[4];
    float direction[3];
    float specularProduct[3];
};

struct LightingCopy {
    LightCopy light[kLights];
    // Highest enabled light, or -1 for none, which makes the light loop in litColour run zero
    // times.
    int lastEnabled = -1;
    float materialSpecular[4], emission[4], shininess;
    float modelAmbient[4];
    double modelView[16];
};

LightingCopy lighting;

uint8_t toByte(double v)
{
    if (v >= 1)
        return 255;
    return v <= 0 ? 0 : static_cast<uint8_t>(v * 255);
}

unsigned long litColour(const float* c, const txpos* n)
{
    // Turns the normal into eye space, where GL reports light positions. The matrix is stored by
    // columns, and its translation is left out because a normal is a direction. The result is not
    // rescaled to unit length.
    const double* m = lighting.modelView;
    const double nx = n->x * m[0] + n->y * m[4] + n->z * m[8];
    const double ny = n->x * m[1] + n->y * m[5] + n->z * m[9];
    const double nz = n->x * m[2] + n->y * m[6] + n->z * m[10];
    unsigned long result = 0;
    for (int ch = 0; ch < 3; ++ch) {
        // The base colour serves as both ambient and diffuse material, as sendMaterial sets it in
        // GL.
        double out = c[ch] * lighting.modelAmbient[ch] + lighting.emission[ch];
        for (int i = 0; i <= lighting.lastEnabled; ++i) {
            const LightCopy& l = lighting.light[i];
            if (!l.enabled)
                continue;
            // A light behind the surface counts as 0, so it adds no diffuse light.
            const double d = std::fmax(0.0, nx * l.direction[0] + ny * l.direction[1] + nz * l.direction[2]);
            out += c[ch] * l.ambient[ch] + d * l.diffuse[ch] * c[ch] +
                   std::pow(d, lighting.shininess) * l.specularProduct[ch];
        }
        // Red goes into the lowest byte, the same layout as a map entry's packed colour.
        result |= static_cast<unsigned long>(toByte(out)) << (8 * ch);
    }
    return result;
}

} // namespace

void slGlLight()
{
    lighting.lastEnabled = -1;
    for (int i = 0; i < kLights; ++i) {
        LightCopy& l = lighting.light[i];
        const GLenum id = GL_LIGHT0 + i;
        l.enabled = glIsEnabled(id);
        // Values of a disabled light may be left from an earlier call; litColour and
        // slShadingDigest skip them.
        if (!l.enabled)
            continue;
        lighting.lastEnabled = i;
        glGetLightfv(id, GL_AMBIENT, l.ambient);
        glGetLightfv(id, GL_DIFFUSE, l.diffuse);
        glGetLightfv(id, GL_SPECULAR, l.specular);
        glGetLightfv(id, GL_POSITION, l.position);
        // Each light is treated as a direction from the origin, without its fourth component. A
        // position at the origin gives a zero direction instead of a division by zero.
        const float len = std::sqrt(l.position[0] * l.position[0] + l.position[1] * l.position[1] +
                                    l.position[2] * l.position[2]);
        for (int k = 0; k < 3; ++k)
            l.direction[k] = len > 0 ? l.position[k] / len : 0;
    }
    glGetMaterialfv(GL_FRONT, GL_SPECULAR, lighting.materialSpecular);
    glGetMaterialfv(GL_FRONT, GL_EMISSION, lighting.emission);
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &lighting.shininess);
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, lighting.modelAmbient);
    // Needs the light and the material specular values, so it follows both reads.
    for (int i = 0; i < kLights; ++i)
        for (int k = 0; k < 3; ++k)
            lighting.light[i].specularProduct[k] = lighting.materialSpecular[k] * lighting.light[i].specular[k];
    glGetDoublev(GL_MODELVIEW_MATRIX, lighting.modelView);
}

uint64_t slShadingDigest()
{
    uint64_t digest = 1469598103934665603ull; // 64-bit FNV-1a
    auto mix = [&digest](const void* data, size_t bytes) {
        for (size_t i = 0; i < bytes; ++i) {
            digest ^= static_cast<const uint8_t*>(data)[i];
            digest *= 1099511628211ull;
        }
    };
    for (const LightCopy& l : lighting.light) {
        const uint8_t on = l.enabled;
        // The flag is mixed in for disabled lights too, so the same settings on light 0 or on
        // light 1 feed different bytes into the digest.
        mix(&on, 1);
        if (!on)
            continue;
        mix(l.ambient, sizeof l.ambient);
        mix(l.diffuse, sizeof l.diffuse);
        mix(l.specular, sizeof l.specular);
        mix(l.position, sizeof l.position);
    }
    // The light directions and specular products are left out, since they derive from values
    // already mixed in.
    mix(lighting.materialSpecular, sizeof lighting.materialSpecular);
    mix(lighting.emission, sizeof lighting.emission);
    mix(&lighting.shininess, sizeof lighting.shininess);
    mix(lighting.modelAmbient, sizeof lighting.modelAmbient);
    mix(lighting.modelView, sizeof lighting.modelView);
    if (const tagColorMap* map = currentColorMap())
        for (const tagColorEntry& e : map->entry) {
            // Only these three floats of an entry affect a lit colour, so a change of alpha leaves
            // the digest the same.
            const float rgb[3] = {e.r, e.g, e.b};
            mix(rgb, sizeof rgb);
        }
    return digest;
}

unsigned long slGlColor(int index, const txpos* normal)
{
    const tagColorMap* map = currentColorMap();
    // Bad input gives 0, which cannot be told apart from black.
    if (!map || !normal || index < 0 || index >= kSlColorCount)
        return 0;
    const tagColorEntry& e = map->entry[index];
    const float c[3] = {e.r, e.g, e.b};
    return litColour(c, normal);
}

unsigned long slBassCompGlColor(const tagfloatpos* rgb, const txpos* normal)
{
    if (!rgb || !normal)
        return 0;
    const float c[3] = {rgb->x, rgb->y, rgb->z};
    return litColour(c, normal);
}
